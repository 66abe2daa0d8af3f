#include "world/CourseLayout.h"

#include "core/Course.h"
#include "core/RandomGenerator.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using namespace courseLayout;

// Where a container's centre may be drawn: along the course up to 10 m before the finish, across
// the corridor and at the ship's height, each clear of the walls, floor and ceiling by its radius.
const glm::vec3 kLowestPlace{0.0f, -0.5f, -8.5f};
const glm::vec3 kHighestPlace{145.0f, 0.5f, 8.5f};
struct Span {
    float low;
    float high;
};

// The station's crossings (frames, rings and beams) stand across the corridor at these distances,
// none deeper than 0.8 m either side. A container started inside one would be thrown out of it,
// and the lane must pass through each one's opening at the ship's height.
constexpr CrossingOpening kCrossings[] = {
    {22.0f, -8.2f, 8.2f},    // a frame: posts beyond 8.2 m either side
    {52.0f, -5.3f, 5.3f},    // a ring: its tube 5.38 m either side at the ship's top
    {82.0f, -5.5f, 10.0f},   // beams above and below, and a pylon from 5.5 to 7.5 m to the right
    {110.0f, -5.2f, 5.2f},   // a ring: its tube 5.28 m either side at the ship's top
    {136.0f, -6.5f, 6.5f}};  // a frame: posts beyond 6.5 m either side
constexpr float kCrossingDepth = 0.8f;
constexpr float kCrossingClearance = 2.5f;  // from a crossing to a container's centre: more than depth and reach
// Centre to centre, a little more than two radii: no two start touching.
constexpr float kContainerSpacing = 3.0f;
constexpr int kDrawsPerContainer = 1000;

float overlap(const Span& a, const Span& b) { return std::min(a.high, b.high) - std::max(a.low, b.low); }

/// The gaps at least a lane wide across `corridor` between the spans `blocked`.
std::vector<Span> laneGaps(const Span& corridor, std::vector<Span> blocked) {
    std::sort(blocked.begin(), blocked.end(), [](const Span& a, const Span& b) { return a.low < b.low; });
    std::vector<Span> gaps;
    float free = corridor.low;
    for (const Span& span : blocked) {
        if (std::min(span.low, corridor.high) - free >= kLaneWidth) {
            gaps.push_back({free, std::min(span.low, corridor.high)});
        }
        free = std::max(free, span.high);
    }
    if (corridor.high - free >= kLaneWidth) {
        gaps.push_back({free, corridor.high});
    }
    return gaps;
}

/// The width the corridor leaves in a stretch: between the walls, or a crossing's opening.
Span corridorIn(float begin, float end) {
    Span corridor{-kHalfWidth, kHalfWidth};
    for (const CrossingOpening& crossing : kCrossings) {
        if (crossing.x + kCrossingDepth > begin && crossing.x - kCrossingDepth < end) {
            corridor = {std::max(corridor.low, crossing.low), std::min(corridor.high, crossing.high)};
        }
    }
    return corridor;
}

bool startsClear(const glm::vec3& place, const std::vector<glm::vec3>& others) {
    if (glm::length(place) < kClearance) {
        return false;
    }
    for (const CrossingOpening& crossing : kCrossings) {
        if (std::fabs(place.x - crossing.x) < kCrossingClearance) {
            return false;
        }
    }
    for (const glm::vec3& other : others) {
        if (glm::distance(place, other) < kContainerSpacing) {
            return false;
        }
    }
    return true;
}

/// One try at a whole layout; empty when a container found no place.
std::vector<ContainerPlacement> tryLayout(RandomGenerator& random) {
    const uint32_t count = static_cast<uint32_t>(kFewestContainers) +
                           random.below(static_cast<uint32_t>(kMostContainers - kFewestContainers + 1));
    std::vector<ContainerPlacement> placed;
    std::vector<glm::vec3> centres;
    while (placed.size() < count) {
        bool found = false;
        for (int draw = 0; draw < kDrawsPerContainer && !found; ++draw) {
            const glm::vec3 place = random.randomVec3(kLowestPlace, kHighestPlace);
            if (!startsClear(place, centres)) {
                continue;
            }
            centres.push_back(place);
            found = keepsFreeLane(centres);
            if (!found) {
                centres.pop_back();
            }
        }
        if (!found) {
            return {};
        }
        placed.push_back({centres.back(), random.randomVec3(glm::vec3(0.0f), glm::vec3(1.0f))});
    }
    return placed;
}

}  // namespace

bool keepsFreeLane(const std::vector<glm::vec3>& centres) {
    std::vector<Span> reachable;
    for (float begin = 0.0f; begin < kLength; begin += kStretchLength) {
        const float end = std::min(begin + kStretchLength, kLength);
        std::vector<Span> blocked;
        for (const glm::vec3& centre : centres) {
            if (centre.x + kContainerRadius > begin && centre.x - kContainerRadius < end) {
                blocked.push_back({centre.z - kContainerRadius, centre.z + kContainerRadius});
            }
        }
        std::vector<Span> gaps = laneGaps(corridorIn(begin, end), std::move(blocked));
        // Behind the first stretch no container reaches (the clearance keeps them 10 m off the
        // start), so the ship can line up with any gap of it; later gaps must join one before.
        if (begin > 0.0f) {
            gaps.erase(std::remove_if(gaps.begin(), gaps.end(),
                                      [&reachable](const Span& gap) {
                                          return std::none_of(reachable.begin(), reachable.end(), [&gap](const Span& before) {
                                              return overlap(before, gap) >= kLaneWidth;
                                          });
                                      }),
                       gaps.end());
        }
        if (gaps.empty()) {
            return false;
        }
        reachable = std::move(gaps);
    }
    return true;
}

std::vector<CrossingOpening> crossingOpenings() { return {std::begin(kCrossings), std::end(kCrossings)}; }

std::vector<ContainerPlacement> drawCourseContainers(RandomGenerator& random) {
    for (;;) {
        std::vector<ContainerPlacement> placed = tryLayout(random);
        if (!placed.empty()) {
            return placed;
        }
    }
}

void layOutCourse(LevelBuilder& builder, uint32_t number) {
    if (number == kFirstCourse) {
        RandomGenerator written;
        layOutLevel(builder, written);
        return;
    }
    RandomGenerator random(courseSeed(number));
    const std::vector<ContainerPlacement> containers = drawCourseContainers(random);
    layOutShipStationAndFields(builder);
    for (const ContainerPlacement& container : containers) {
        builder.spawnContainer(container.position, container.spin);
    }
}
