// The courses flown: the simulation lays out the course it is given, the same one on every run and
// again after a new flight; every container of a course starts clear of the station, its walls and
// the other containers, so that it spins where it was put; a replay's file names the course its
// keys fly; each course keeps its own best, beside the first course's; and [ and ] step to another
// course before the flight's first movement key.
#include "GeneratedModels.h"
#include "KeyRunsText.h"
#include "ReplayFlight.h"
#include "TempFile.h"
#include "app/SteppedFlight.h"
#include "race/BestFlight.h"
#include "replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

constexpr float kStep = 1.0f / 60.0f;

/// Every container's centre, in spawn order.
std::vector<glm::vec3> containerCentres(const CourseSimulation& course) {
    std::vector<glm::vec3> centres;
    for (size_t i = 0; i < course.containerCount(); ++i) {
        const btVector3 p = course.container(i).actor.globalPose().getOrigin();
        centres.emplace_back(p.x(), p.y(), p.z());
    }
    return centres;
}

TEST(CourseFlight, EveryContainerStartsClearAndSpinsWhereItWasPut) {
    // A container started inside the station, a wall or another container is pushed out of it in
    // the first steps; one clear of everything spins in place.
    for (uint32_t number = 2; number <= 41; ++number) {
        CourseSimulation course(generatedCourseModels(), true, number);
        const std::vector<glm::vec3> start = containerCentres(course);
        for (int step = 0; step < 60; ++step) {
            course.step(MovementKeys{}, kStep);
            for (const FlightEvent& event : course.lastEvents()) {
                ADD_FAILURE() << "course " << number << ", step " << course.steps() << ": something happened";
                (void)event;
            }
        }
        const std::vector<glm::vec3> after = containerCentres(course);
        ASSERT_EQ(after.size(), start.size()) << "course " << number << ": none destroyed";
        for (size_t i = 0; i < start.size(); ++i) {
            EXPECT_LT(glm::distance(after[i], start[i]), 0.01f) << "course " << number << ", container " << i + 1;
        }
    }
}

TEST(CourseFlight, TheSimulationLaysOutTheCourseItIsGivenAgainAfterANewFlight) {
    CourseSimulation seventh(generatedCourseModels(), true, 7);
    EXPECT_EQ(seventh.courseNumber(), 7u);
    EXPECT_EQ(seventh.containerCount(), 23u) << "course 7 has 23 containers";
    const std::vector<glm::vec3> laid = containerCentres(seventh);
    for (int step = 0; step < 30; ++step) {
        seventh.step(MovementKeys{}, kStep);
    }
    seventh.restart();
    EXPECT_EQ(containerCentres(seventh), laid) << "a new flight lays out the same course";
    seventh.restart(2);
    EXPECT_EQ(seventh.courseNumber(), 2u);
    EXPECT_EQ(seventh.containerCount(), 32u) << "course 2 has 32 containers";
    CourseSimulation second(generatedCourseModels(), true, 2);
    EXPECT_EQ(containerCentres(seventh), containerCentres(second));
}

TEST(CourseFlight, TheSameKeysFlyTheSameFlightOnACourseOfItsOwn) {
    const KeyRuns runs = {{50, keysOf("A")}, {50, keysOf("D")}, {60, keysOf("B")}, {400, keysOf("W")}};
    const FlightResult first = flyReplay(runs, 700, [](uint64_t) { return 1.0 / 60.0; }, nullptr, std::nullopt, 7);
    const FlightResult again = flyReplay(runs, 700, [](uint64_t i) { return i % 2 ? 1.0 / 20.0 : 1.0 / 144.0; },
                                         nullptr, std::nullopt, 7);
    const FlightResult written = flyReplay(runs, 700, [](uint64_t) { return 1.0 / 60.0; });
    ASSERT_NE(first.decidedLine(), "");
    EXPECT_EQ(again.decidedLine(), first.decidedLine()) << "at another frame rate";
    EXPECT_NE(written.decidedLine(), first.decidedLine()) << "the written course is another flight";
}

// A keyboard route that wins course 7 (flown on the physics alone): 50 steps of A slide the ship
// about 3 m left, the brake stops it, W and a long brake bring it to about x = 72, where 54 steps
// of D slide it about 5 m right, past the bend of the course's lane, and W flies it to the finish.
const KeyRuns kSeventhCourseWin = {{50, keysOf("A")},   {90, keysOf("B")}, {245, keysOf("W")}, {300, keysOf("B")},
                                   {54, keysOf("D")},   {90, keysOf("B")}, {1000, keysOf("W")}};

/// A flight as the engine drives it, on a course of its own, keeping its bests in a folder of its own.
struct CourseFlight {
    CourseFlight() : flight(course, out, true) {}

    TimeTrialOptions options() const {
        TimeTrialOptions result;
        result.bestPath = (folder.path / "vorn" / "best.replay").string();
        return result;
    }
    /// Frames of one step each with `keys` held, while undecided; then the work after the frame.
    void fly(const KeyRuns& runs) {
        KeyPlayback keys(runs);
        while (!keys.finished() && !flight.decision().decided()) {
            flight.advance(1.0 / 60.0, keys.next());
        }
        flight.afterFrame();
    }
    std::string said() const { return out.str(); }

    TempDir folder;
    CourseSimulation course{generatedCourseModels(), true};
    std::ostringstream out;
    SteppedFlight flight;
};

FlightRequests stepBy(int courses) {
    FlightRequests requests;
    requests.stepCourse = courses;
    return requests;
}

TEST(CourseChoice, TheFlightFliesTheChosenCourseAndSaysSo) {
    CourseFlight f;
    f.flight.chooseCourse({7, std::nullopt});
    f.flight.start(f.options());
    EXPECT_EQ(f.course.courseNumber(), 7u);
    EXPECT_EQ(f.course.containerCount(), 23u);
    EXPECT_NE(f.said().find("GAME: course 7\n"), std::string::npos) << f.said();
}

struct StepCase {
    std::string name;
    CourseChoice from;
    std::vector<int> steps;  ///< the requests, one frame each
    uint32_t to;
    std::string lines;  ///< the course lines said after the start's, in order
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class CourseStep : public testing::TestWithParam<StepCase> {};

TEST_P(CourseStep, LaysTheNextCourseOutBeforeTheFirstKey) {
    const StepCase& c = GetParam();
    CourseFlight f;
    f.flight.chooseCourse(c.from);
    f.flight.start(f.options());
    const size_t startSaid = f.said().size();
    for (int by : c.steps) {
        EXPECT_TRUE(f.flight.act(stepBy(by))) << "a new flight begins";
        f.flight.advance(1.0 / 60.0, MovementKeys{});
    }
    EXPECT_EQ(f.flight.courseFlown().number, c.to);
    EXPECT_EQ(f.course.courseNumber(), c.to) << "the simulation lays out the course stepped to";
    EXPECT_EQ(f.flight.step(), 1u) << "a new flight, one step in";
    std::string lines;
    std::istringstream said(f.said().substr(startSaid));
    for (std::string line; std::getline(said, line);) {
        if (line.rfind("GAME: course ", 0) == 0) {
            lines += line + "\n";
        }
    }
    EXPECT_EQ(lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Courses, CourseStep,
    testing::Values(StepCase{"NextAndBack", {1, std::nullopt}, {1, -1}, 1, "GAME: course 2\nGAME: course 1\n"},
                    StepCase{"TwoOn", {7, std::nullopt}, {1, 1}, 9, "GAME: course 8\nGAME: course 9\n"},
                    StepCase{"BeforeTheFirstIsTheLast", {1, std::nullopt}, {-1}, 9999, "GAME: course 9999\n"},
                    StepCase{"AfterTheLastIsTheFirst", {9999, std::nullopt}, {1}, 1, "GAME: course 1\n"},
                    StepCase{"TwoPressesInAFrame", {5, std::nullopt}, {2}, 7, "GAME: course 7\n"},
                    StepCase{"BackToTheCourseOfTheDay", dailyCourse({2027, 1, 5}), {1, -1}, 325,
                             "GAME: course 326\nGAME: course 325, the course of 2027-01-05\n"}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(CourseChoice, OnceAMovementKeyFliesTheShipTheCourseStays) {
    CourseFlight f;
    f.flight.start(f.options());
    f.flight.advance(1.0 / 60.0, MovementKeys{});
    f.flight.advance(1.0 / 60.0, keysOf("W"));
    EXPECT_FALSE(f.flight.act(stepBy(1)));
    EXPECT_EQ(f.course.courseNumber(), 1u);
    EXPECT_EQ(f.flight.step(), 2u) << "the flight goes on";
    // R starts a new flight of the same course, which can be left before its first key.
    FlightRequests again;
    again.restart = true;
    EXPECT_TRUE(f.flight.act(again));
    EXPECT_TRUE(f.flight.act(stepBy(1)));
    EXPECT_EQ(f.course.courseNumber(), 2u);
}

TEST(CourseChoice, AReplayFliesItsOwnCourseAndIgnoresTheSteps) {
    CourseFlight f;
    f.flight.replay({{10, keysOf("W")}}, {3, std::nullopt});
    f.flight.chooseCourse({7, std::nullopt});
    f.flight.start(f.options());
    EXPECT_EQ(f.course.courseNumber(), 3u) << "the replay's course, whatever was chosen";
    EXPECT_FALSE(f.flight.act(stepBy(1))) << "a replay's keys fly its own course";
    EXPECT_EQ(f.course.courseNumber(), 3u);
}

TEST(CourseChoice, EachCourseKeepsItsOwnBestBesideTheFirstCourses) {
    CourseFlight f;
    const std::string firstBest = f.folder.write("vorn/best.replay", "vorn-replay 1\n# the first course's\n");
    f.flight.chooseCourse({7, std::nullopt});
    f.flight.start(f.options());
    EXPECT_NE(f.said().find("GAME: no ghost: no best flight kept yet"), std::string::npos) << f.said();
    f.fly(kSeventhCourseWin);
    ASSERT_TRUE(f.flight.decision().outcome == Outcome::Won) << f.said();
    const std::string seventh = (f.folder.path / "vorn" / "best-course-7.replay").string();
    EXPECT_NE(f.said().find("GAME: best flight kept in \"" + seventh + "\""), std::string::npos) << f.said();
    EXPECT_EQ(fileContent(firstBest), "vorn-replay 1\n# the first course's\n") << "the first course's best untouched";
    const std::string kept = fileContent(seventh);
    EXPECT_EQ(kept.rfind("vorn-replay 2\ncourse 7\n# course time ", 0), 0u) << kept;

    // Its keys fly that course again: the next start on it races them, and other courses do not.
    CourseFlight next;
    std::filesystem::create_directories(next.folder.path / "vorn");
    std::filesystem::copy_file(seventh, next.folder.path / "vorn" / "best-course-7.replay");
    next.flight.chooseCourse({7, std::nullopt});
    next.flight.start(next.options());
    EXPECT_NE(next.said().find("GAME: ghost: your best flight, "), std::string::npos) << next.said();
    ASSERT_NE(next.flight.timeTrial().ghost(), nullptr);
    EXPECT_TRUE(next.flight.act(stepBy(1)));
    EXPECT_EQ(next.flight.timeTrial().ghost(), nullptr) << "course 8 has no best yet";
    EXPECT_TRUE(next.flight.act(stepBy(-1)));
    EXPECT_NE(next.flight.timeTrial().ghost(), nullptr) << "back on course 7, its best is raced again";
}

TEST(CourseChoice, ABestFileOfAnotherCourseIsKeptAndNotRaced) {
    CourseFlight f;
    const std::string text = "vorn-replay 2\ncourse 3\n10 W\n";
    const std::string path = f.folder.write("vorn/best-course-7.replay", text);
    f.flight.chooseCourse({7, std::nullopt});
    f.flight.start(f.options());
    EXPECT_NE(f.said().find("WARNING: the best flight \"" + path + "\" flies course 3, not course 7"),
              std::string::npos)
        << f.said();
    EXPECT_EQ(f.flight.timeTrial().ghost(), nullptr);
    EXPECT_EQ(fileContent(path), text);
}

TEST(CourseChoice, AGhostOfAnotherCourseIsRacedOnItsOwnCourseOnly) {
    CourseFlight f;
    TimeTrialOptions options = f.options();
    options.ghostRuns = kSeventhCourseWin;
    options.ghostCourse = {7, std::nullopt};
    options.ghostName = "friend.replay";
    f.flight.start(options);
    EXPECT_NE(f.said().find("WARNING: the ghost flight \"friend.replay\" flies course 7, not course 1; racing "
                            "without a ghost\nGAME: no ghost\n"),
              std::string::npos)
        << f.said();
    EXPECT_EQ(f.flight.timeTrial().ghost(), nullptr);
    EXPECT_TRUE(f.flight.act(stepBy(6)));
    ASSERT_NE(f.flight.timeTrial().ghost(), nullptr) << "on course 7 the ghost flies";
    EXPECT_TRUE(f.flight.timeTrial().ghost()->won);
}

TEST(BestFlightPaths, TheFirstCourseKeepsItsFileAndTheOthersLieBesideIt) {
    EXPECT_EQ(bestFlightPathFor("/d/vorn/best.replay", 1), "/d/vorn/best.replay");
    EXPECT_EQ(bestFlightPathFor("/d/vorn/best.replay", 7), "/d/vorn/best-course-7.replay");
    EXPECT_EQ(bestFlightPathFor("/d/vorn/best.replay", 9999), "/d/vorn/best-course-9999.replay");
    EXPECT_EQ(bestFlightPathFor("", 7), "") << "nowhere stays nowhere";
}

}  // namespace
