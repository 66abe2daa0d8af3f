// The courses' layouts: course 1 is the written level, bit for bit; every other number lays out a
// field of its own, the same on every run, with a lane three ship-widths wide from the start to the
// finish and no container near the ship's start. The lane is checked here on a grid of its own
// (2 cm across the corridor), with the ship's width and height, the containers' reach and the
// station's crossings measured from the generated models, not taken from the layout's constants.
#include "GeneratedModels.h"
#include "bodies/DynamicBodies.h"
#include "bodies/StaticBodies.h"
#include "core/Course.h"
#include "core/RandomGenerator.h"
#include "world/CourseLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Recorded {
    std::vector<std::string> kinds;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> spins;

    /// Every value's bits, so that "equal" means equal to the last bit.
    std::string bits() const {
        std::string text;
        for (const auto* list : {&positions, &spins}) {
            for (const glm::vec3& v : *list) {
                for (int axis = 0; axis < 3; ++axis) {
                    uint32_t word = 0;
                    std::memcpy(&word, &v[axis], sizeof word);
                    text += std::to_string(word) + ' ';
                }
            }
        }
        for (const std::string& kind : kinds) {
            text += kind + ' ';
        }
        return text;
    }
};

class RecordingBuilder : public LevelBuilder {
public:
    void spawnShip() override { made.kinds.push_back("ship"); }
    void spawnStation() override { made.kinds.push_back("station"); }
    void spawnField(const glm::vec3&, const glm::quat&, const glm::vec3&) override { made.kinds.push_back("field"); }
    void spawnContainer(const glm::vec3& position, const glm::vec3& spin) override {
        made.kinds.push_back("container");
        made.positions.push_back(position);
        made.spins.push_back(spin);
    }
    Recorded made;
};

Recorded courseLayout(uint32_t number) {
    RecordingBuilder builder;
    layOutCourse(builder, number);
    return builder.made;
}

constexpr uint32_t kLastCheckedCourse = 2000;

/// Courses 2 to 2000, laid out once for the tests that look at all of them.
const std::vector<Recorded>& checkedCourses() {
    static const std::vector<Recorded> courses = [] {
        std::vector<Recorded> laid;
        for (uint32_t number = 2; number <= kLastCheckedCourse; ++number) {
            laid.push_back(courseLayout(number));
        }
        return laid;
    }();
    return courses;
}

/// The farthest point of a model from its origin at the body's scale: how far it reaches as it spins.
float reachOf(const std::string& model, float scale) {
    float farthest = 0.0f;
    for (const glm::vec3& p : generatedModelGeometry(model).positions) {
        farthest = std::max(farthest, glm::length(p));
    }
    return farthest * scale;
}

/// The model's extent along z (across the corridor, as the ship starts) at the body's scale.
float widthOf(const std::string& model, float scale) {
    float low = 0.0f, high = 0.0f;
    for (const glm::vec3& p : generatedModelGeometry(model).positions) {
        low = std::min(low, p.z);
        high = std::max(high, p.z);
    }
    return (high - low) * scale;
}

TEST(CourseLayout, TheFirstCourseIsTheWrittenLevelToTheLastBit) {
    RecordingBuilder written;
    RandomGenerator random;
    layOutLevel(written, random);
    EXPECT_EQ(courseLayout(1).bits(), written.made.bits());
    ASSERT_EQ(written.made.positions.size(), 23u);
    EXPECT_EQ(written.made.positions[0], glm::vec3(10, 0, 2));
}

// The container counts come from the first output of the Mersenne Twister seeded 5488 + N (worked
// out with an implementation of the published algorithm, not the game's): 23 + u × 18 ÷ 2^32, cut.
struct CountCase {
    std::string name;
    uint32_t course;
    size_t containers;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class CourseCount : public testing::TestWithParam<CountCase> {};

TEST_P(CourseCount, ComesFromTheCoursesSeedAndIsTheSameOnEveryRun) {
    const CountCase& c = GetParam();
    const Recorded first = courseLayout(c.course);
    EXPECT_EQ(first.positions.size(), c.containers);
    std::vector<std::string> kinds = {"ship", "station", "field", "field"};
    kinds.insert(kinds.end(), c.containers, "container");
    EXPECT_EQ(first.kinds, kinds) << "the station, the fields and the ship as written, then the containers";
    EXPECT_EQ(courseLayout(c.course).bits(), first.bits()) << "laid out again";
    EXPECT_NE(courseLayout(c.course + 1).bits(), first.bits()) << "the next course is another";
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseCount,
                         testing::Values(CountCase{"Second", 2, 32}, CountCase{"Third", 3, 26},
                                         CountCase{"Seventh", 7, 23}, CountCase{"Thousandth", 1000, 24},
                                         CountCase{"BeforeTheLast", 9998, 36}),
                         [](const testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(CourseLayout, CountsRangeFrom23To40AndSpinAsWritten) {
    std::map<size_t, int> counts;
    for (const Recorded& course : checkedCourses()) {
        ++counts[course.positions.size()];
        for (const glm::vec3& spin : course.spins) {
            for (int axis = 0; axis < 3; ++axis) {
                ASSERT_GE(spin[axis], 0.0f);
                ASSERT_LT(spin[axis], 1.0f);
            }
        }
    }
    EXPECT_EQ(counts.begin()->first, 23u);
    EXPECT_EQ(counts.rbegin()->first, 40u);
    EXPECT_EQ(counts.size(), 18u) << "every count from 23 to 40 comes up";
}

TEST(CourseLayout, ContainersSpreadAcrossTheWidthAndAlongTheLength) {
    // Over all the courses, the share of containers in each fifth of the width and each tenth of
    // the length: an even spread gives 0.2 and 0.1 (the written line down the middle, 1 in the
    // middle fifth). The lane through the rings' openings, round the middle, leaves the middle
    // fifth about half the others' share.
    std::vector<int> across(5, 0), along(10, 0);
    int total = 0;
    for (const Recorded& course : checkedCourses()) {
        for (const glm::vec3& p : course.positions) {
            ++across[std::clamp(static_cast<int>((p.z + 10.0f) / 4.0f), 0, 4)];
            ++along[std::clamp(static_cast<int>(p.x / 15.5f), 0, 9)];
            ++total;
        }
    }
    for (int fifth = 0; fifth < 5; ++fifth) {
        const double share = static_cast<double>(across[fifth]) / total;
        EXPECT_GT(share, 0.1) << "fifth " << fifth << " of the width";
        EXPECT_LT(share, 0.3) << "fifth " << fifth << " of the width";
    }
    for (int tenth = 0; tenth < 10; ++tenth) {
        const double share = static_cast<double>(along[tenth]) / total;
        EXPECT_GT(share, 0.05) << "tenth " << tenth << " of the length";
    }
}

TEST(CourseLayout, NoContainerStartsWithin10MetresOfTheShip) {
    for (uint32_t number = 1; number <= kLastCheckedCourse; ++number) {
        const Recorded course = number == 1 ? courseLayout(1) : checkedCourses()[number - 2];
        for (const glm::vec3& p : course.positions) {
            ASSERT_GE(glm::length(p), 10.0f) << "course " << number << ", a container at " << p.x << ", " << p.y
                                             << ", " << p.z;
        }
    }
}

TEST(CourseLayout, ContainersStartInsideTheCorridor) {
    const float reach = reachOf("container", ContainerBody::transform().local.scale.x);
    for (uint32_t number = 2; number <= kLastCheckedCourse; ++number) {
        for (const glm::vec3& p : checkedCourses()[number - 2].positions) {
            ASSERT_LE(std::fabs(p.z) + reach, 10.0f) << "course " << number << ": into a side wall";
            ASSERT_LE(p.y + reach, 2.0f) << "course " << number << ": into the ceiling";
            ASSERT_GE(p.y - reach, -7.0f) << "course " << number << ": into the floor";
            ASSERT_GE(p.x, 0.0f) << "course " << number;
            ASSERT_LE(p.x + reach, 155.0f) << "course " << number << ": past the finish";
        }
    }
}

/// The ship's height band, from its model: what of the station stands in its way.
std::pair<float, float> shipHeights() {
    const float scale = ShipBody::transform().local.scale.x;
    float low = 0.0f, high = 0.0f;
    for (const glm::vec3& p : generatedModelGeometry("spaceship").positions) {
        low = std::min(low, p.y * scale);
        high = std::max(high, p.y * scale);
    }
    return {low, high};
}

/// What part of a triangle lies inside x from `x0` to `x1` and y from `y0` to `y1`: its span
/// across the corridor (z), or none. The triangle is clipped plane by plane; the convex piece
/// left spans an interval of z.
std::optional<std::pair<float, float>> clippedSpan(std::vector<glm::vec3> polygon, float x0, float x1, float y0,
                                                   float y1) {
    struct Plane {
        int axis;
        float at;
        float side;  ///< +1: keep above, -1: keep below
    };
    for (const Plane& plane : {Plane{0, x0, 1}, Plane{0, x1, -1}, Plane{1, y0, 1}, Plane{1, y1, -1}}) {
        std::vector<glm::vec3> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const glm::vec3& a = polygon[i];
            const glm::vec3& b = polygon[(i + 1) % polygon.size()];
            const float da = plane.side * (a[plane.axis] - plane.at);
            const float db = plane.side * (b[plane.axis] - plane.at);
            if (da >= 0) kept.push_back(a);
            if ((da >= 0) != (db >= 0)) kept.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon = kept;
        if (polygon.empty()) {
            return std::nullopt;
        }
    }
    float low = polygon[0].z, high = polygon[0].z;
    for (const glm::vec3& p : polygon) {
        low = std::min(low, p.z);
        high = std::max(high, p.z);
    }
    return std::make_pair(low, high);
}

/// The station's triangles in the world, as the simulation places them.
std::vector<std::array<glm::vec3, 3>> stationTriangles() {
    const GeometryData station = generatedModelGeometry("space_station_modules");
    const glm::mat4 placed = modelMatrix(stationTransform());
    std::vector<std::array<glm::vec3, 3>> triangles;
    for (size_t i = 0; i + 2 < station.indices.size(); i += 3) {
        std::array<glm::vec3, 3> corners;
        for (int k = 0; k < 3; ++k) {
            corners[k] = glm::vec3(placed * glm::vec4(station.positions[station.indices[i + k]], 1.0f));
        }
        triangles.push_back(corners);
    }
    return triangles;
}

/// The spans across the corridor where the station stands at the ship's height between `x0` and `x1`.
std::vector<std::pair<float, float>> stationSpans(float x0, float x1) {
    static const std::vector<std::array<glm::vec3, 3>> triangles = stationTriangles();
    static const std::pair<float, float> heights = shipHeights();
    std::vector<std::pair<float, float>> spans;
    for (const auto& triangle : triangles) {
        if (const auto span = clippedSpan({triangle.begin(), triangle.end()}, x0, x1, heights.first, heights.second)) {
            if (span->second > -10.0f && span->first < 10.0f) {
                spans.push_back(*span);
            }
        }
    }
    return spans;
}

/// The lane on a grid: for each stretch of 10 m from the start to the finish, the 2 cm cells across
/// the corridor that no container reaches over (by its farthest point, within the stretch) and the
/// station does not close at the ship's height; the runs of free cells a lane wide that share a
/// lane's width with a run of the stretch before.
bool laneOnTheGrid(const std::vector<glm::vec3>& centres, float reach, float lane) {
    constexpr float kCell = 0.02f;
    constexpr int kCells = 1000;  // 20 m
    // The grid may lose a cell at each end of a run; the layout's exact test may not.
    const int laneCells = static_cast<int>(std::floor(lane / kCell)) - 2;
    static std::map<int, std::vector<std::pair<float, float>>> station;
    std::vector<std::pair<int, int>> reachable;  // runs of cells [first, last)
    for (int stretch = 0; stretch * 10.0f < 155.0f; ++stretch) {
        const float begin = stretch * 10.0f, end = std::min(begin + 10.0f, 155.0f);
        if (station.count(stretch) == 0) {
            station[stretch] = stationSpans(begin, end);
        }
        std::vector<std::pair<float, float>> spans = station[stretch];
        for (const glm::vec3& c : centres) {
            if (c.x + reach > begin && c.x - reach < end) {
                spans.emplace_back(c.z - reach, c.z + reach);
            }
        }
        std::vector<bool> blocked(kCells, false);
        for (const auto& span : spans) {
            const int from = std::max(0, static_cast<int>(std::floor((span.first + 10.0f) / kCell)));
            const int to = std::min(kCells, static_cast<int>(std::ceil((span.second + 10.0f) / kCell)));
            for (int cell = from; cell < to; ++cell) {
                blocked[cell] = true;
            }
        }
        std::vector<std::pair<int, int>> runs;
        for (int cell = 0; cell < kCells;) {
            if (blocked[cell]) {
                ++cell;
                continue;
            }
            int last = cell;
            while (last < kCells && !blocked[last]) ++last;
            if (last - cell >= laneCells) {
                runs.emplace_back(cell, last);
            }
            cell = last;
        }
        if (stretch > 0) {
            std::vector<std::pair<int, int>> joined;
            for (const auto& run : runs) {
                for (const auto& before : reachable) {
                    if (std::min(run.second, before.second) - std::max(run.first, before.first) >= laneCells) {
                        joined.push_back(run);
                        break;
                    }
                }
            }
            runs = joined;
        }
        if (runs.empty()) {
            return false;
        }
        reachable = runs;
    }
    return true;
}

TEST(CourseLayout, TheCrossingsOpeningsAreWhereTheStationLeavesTheCorridorOpen) {
    const std::vector<CrossingOpening> openings = crossingOpenings();
    ASSERT_EQ(openings.size(), 5u);
    for (const CrossingOpening& crossing : openings) {
        const auto spans = stationSpans(crossing.x - 0.8f, crossing.x + 0.8f);
        EXPECT_FALSE(spans.empty()) << "a crossing stands at " << crossing.x;
        float nearestLeft = -10.0f, nearestRight = 10.0f;
        for (const auto& span : spans) {
            // Within a millimetre: the model's faces meet the opening's edges.
            EXPECT_TRUE(span.second <= crossing.low + 1e-3f || span.first >= crossing.high - 1e-3f)
                << "the station stands in the opening at " << crossing.x << ": " << span.first << " to " << span.second;
            if (span.second <= crossing.low + 1e-3f) nearestLeft = std::max(nearestLeft, span.second);
            if (span.first >= crossing.high - 1e-3f) nearestRight = std::min(nearestRight, span.first);
        }
        // The opening is no narrower than the station leaves it, by more than 0.2 m.
        EXPECT_LT(crossing.low - nearestLeft, 0.2f) << "at " << crossing.x;
        EXPECT_LT(nearestRight - crossing.high, 0.2f) << "at " << crossing.x;
    }
    // Between the crossings the station leaves the corridor open from wall to wall.
    for (float x0 : {0.0f, 25.0f, 55.0f, 85.0f, 115.0f, 140.0f}) {
        EXPECT_TRUE(stationSpans(x0, x0 + 15.0f - 1.0f).empty()) << "from " << x0;
    }
}

TEST(CourseLayout, ALaneThreeShipWidthsWideRunsThroughCourses2To2000) {
    const float reach = reachOf("container", ContainerBody::transform().local.scale.x);
    const float ship = widthOf("spaceship", ShipBody::transform().local.scale.x);
    EXPECT_NEAR(ship, 1.6f, 1e-4f);
    for (uint32_t number = 2; number <= kLastCheckedCourse; ++number) {
        ASSERT_TRUE(laneOnTheGrid(checkedCourses()[number - 2].positions, reach, 3.0f * ship)) << "course " << number;
    }
}

struct LaneCase {
    std::string name;
    std::vector<glm::vec3> centres;
    bool free;
};

void PrintTo(const LaneCase& c, std::ostream* os) { *os << c.name; }

class FreeLane : public testing::TestWithParam<LaneCase> {};

TEST_P(FreeLane, IsFoundOrMissedAsTheGridFindsIt) {
    const LaneCase& c = GetParam();
    EXPECT_EQ(keepsFreeLane(c.centres), c.free);
    EXPECT_EQ(laneOnTheGrid(c.centres, 1.41f, 4.8f), c.free) << "the grid agrees";
    (void)c;
}

// A container reaches 1.41 m; the lane is 4.8 m. The stretches from 30 to 50 and 60 to 80 have no
// crossing of the station; the ring at 52 leaves the stretch from 50 to 60 open from z = -5.3 to
// 5.3. A row at
// z = -7.5, -2.5, 2.5 and 7.5 blocks -8.91..-6.09, -3.91..-1.09, 1.09..3.91 and 6.09..8.91: the
// widest gap, 2.18 m, is too narrow.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FreeLane,
    testing::Values(LaneCase{"NoContainers", {}, true},
                    LaneCase{"AWallAcross", {{40, 0, -7.5f}, {40, 0, -2.5f}, {40, 0, 2.5f}, {40, 0, 7.5f}}, false},
                    // Blocked from z = 1.09 on, free from the other wall to there: 11.09 m, of which
                    // the ring's opening keeps 6.39.
                    LaneCase{"AWallWithAGapAtTheSide", {{40, 0, 8.5f}, {40, 0, 5.5f}, {40, 0, 2.5f}}, true},
                    // The same wall in the ring's stretch leaves 1.91 to 5.3: too narrow.
                    LaneCase{"AGapAtTheSideOutsideARing",
                             {{55, 0, -8.5f}, {55, 0, -5.5f}, {55, 0, -2.5f}, {55, 0, 0.5f}}, false},
                    // Past one container on its right, then beside a row on the right, and through
                    // the pylon's opening at 82 (z = -5.5 to the wall).
                    LaneCase{"AroundOneThenBesideARow", {{65, 0, -3.0f}, {75, 0, -6.0f}, {75, 0, -3.0f}, {75, 0, 0}},
                             true},
                    // The first stretch leaves only the left side free, the next only the right: the
                    // two gaps do not share a lane's width, so no lane bends from one to the other.
                    LaneCase{"GapsThatDoNotJoin",
                             {{35, 0, 0}, {35, 0, 3.0f}, {35, 0, 6.0f}, {45, 0, 0}, {45, 0, -3.0f}, {45, 0, -6.0f}},
                             false},
                    // The one at x = 39 reaches 0.41 m into the stretch from 40 to 50 and parts its
                    // gap round z = -3, so that neither part shares a lane's width with the only gap
                    // from 50 to 60, z = -5.3 (the ring) to 0.
                    LaneCase{"AContainerReachingIntoTheNextStretch",
                             {{39, 0, -3.0f}, {55, 0, 1.41f}, {55, 0, 4.3f}, {55, 0, 7.2f}}, false}),
    [](const testing::TestParamInfo<LaneCase>& info) { return info.param.name; });

}  // namespace
