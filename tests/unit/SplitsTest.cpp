// Splits: the course clock's steps when the ship first reaches a quarter, half and three quarters
// of the 155 m from its start to the finish (38.75, 77.5 and 116.25 m), and at the finish. A table
// of crossings, then the committed winning flight, whose expected splits are read here from the
// ship's position after every step of it flown on the physics alone; and the best's splits, from
// flying its keys.
#include "GeneratedModels.h"
#include "KeyRunsText.h"
#include "ReplayFlight.h"
#include "TempFile.h"
#include "app/SteppedFlight.h"
#include "race/RaceHud.h"
#include "race/Splits.h"
#include "replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const float kCheckpointAt[] = {38.75f, 77.5f, 116.25f};

struct CrossingCase {
    std::string name;
    std::vector<std::pair<uint64_t, float>> steps;  ///< the clock's steps and the ship's distance after each
    bool finishes;
    uint64_t finishSteps;
    std::string splits;  ///< "checkpoint:steps" in the order reached
};

void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class Crossings : public testing::TestWithParam<CrossingCase> {};

std::string written(const std::vector<Split>& splits) {
    std::string text;
    for (const Split& split : splits) {
        text += (text.empty() ? "" : " ") + std::to_string(split.checkpoint) + ":" + std::to_string(split.clockSteps);
    }
    return text;
}

TEST_P(Crossings, GiveTheClockAtEachCheckpointReachedFirst) {
    const CrossingCase& c = GetParam();
    SplitClock clock;
    for (const auto& [steps, distance] : c.steps) {
        clock.step(steps, distance);
    }
    if (c.finishes) {
        EXPECT_TRUE(clock.finish(c.finishSteps).has_value());
        EXPECT_FALSE(clock.finish(c.finishSteps + 5).has_value()) << "the finish counts once";
    }
    EXPECT_EQ(written(clock.splits()), c.splits);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Crossings,
    testing::Values(CrossingCase{"NoneReached", {{1, 0.0f}, {2, 20.0f}, {3, 38.7f}}, false, 0, ""},
                    CrossingCase{"ExactlyOnTheCheckpoint", {{10, 38.75f}}, false, 0, "1:10"},
                    CrossingCase{"Each", {{100, 40.0f}, {200, 80.0f}, {300, 120.0f}}, true, 400,
                                 "1:100 2:200 3:300 4:400"},
                    CrossingCase{"BackAndForthCountsTheFirstTime",
                                 {{50, 39.0f}, {60, 30.0f}, {70, 39.5f}, {80, 78.0f}}, false, 0, "1:50 2:80"},
                    CrossingCase{"TwoInOneStep", {{5, 10.0f}, {6, 80.0f}}, false, 0, "1:6 2:6"},
                    CrossingCase{"BeforeTheClockStarts", {{0, 40.0f}, {1, 41.0f}}, false, 0, "1:0"},
                    CrossingCase{"NothingAfterTheFinish", {{100, 40.0f}}, true, 150, "1:100 4:150"}),
    [](const testing::TestParamInfo<CrossingCase>& info) { return info.param.name; });

TEST(Crossings, LaterStepsAfterTheFinishReachNothing) {
    SplitClock clock;
    clock.finish(10);
    EXPECT_TRUE(clock.step(20, 140.0f).empty());
    EXPECT_EQ(written(clock.splits()), "4:10");
}

TEST(CompareSplit, IsTheDifferenceInStepsToTheBestsAtTheSameCheckpoint) {
    const std::vector<Split> best = {{1, 100}, {2, 210}, {3, 300}, {4, 420}};
    EXPECT_EQ(compareSplit({2, 200}, best).difference, std::optional<double>(-10.0));
    EXPECT_EQ(compareSplit({4, 450}, best).difference, std::optional<double>(30.0));
    EXPECT_EQ(compareSplit({1, 100}, best).difference, std::optional<double>(0.0));
    EXPECT_FALSE(compareSplit({3, 300}, {}).difference.has_value()) << "no best, no difference";
}

/// m:ss.cc of whole steps, hundredths cut: worked out here on its own.
std::string clockText(uint64_t steps) {
    const uint64_t hundredths = steps * 100 / 60;
    char text[32];
    std::snprintf(text, sizeof text, "%llu:%02llu.%02llu", static_cast<unsigned long long>(hundredths / 6000),
                  static_cast<unsigned long long>(hundredths / 100 % 60),
                  static_cast<unsigned long long>(hundredths % 100));
    return text;
}

KeyRuns committedWin() {
    return loadReplayFile(std::string(VORN_REPLAY_DIR) + "/won.replay").value_or(KeyRuns{});
}

/// The first step after which the ship stood at each checkpoint, from its position after every step.
std::vector<uint64_t> crossingSteps(const KeyRuns& runs) {
    const FlightResult flown = flyReplay(runs, 1100, [](uint64_t) { return 1.0 / 60.0; });
    std::vector<uint64_t> steps;
    for (float at : kCheckpointAt) {
        for (size_t step = 1; step < flown.shipPositions.size(); ++step) {
            if (flown.shipPositions[step].x() >= at) {
                steps.push_back(step);
                break;
            }
        }
    }
    if (flown.decidedAt != 0) {
        steps.push_back(flown.decidedAt);
    }
    return steps;
}

struct Flight {
    explicit Flight(const std::string& best = "") : flight(course, out, true) {
        options.bestPath = (folder.path / "vorn" / "best.replay").string();
        if (!best.empty()) {
            folder.write("vorn/best.replay", best);
        }
    }
    /// Frames of one step each, a replay's or the keyboard's, until the flight is decided.
    void fly(const KeyRuns& keys, bool replayed) {
        if (replayed) {
            flight.replay(keys);
        }
        flight.start(options);
        KeyPlayback playback(keys);
        for (int frame = 0; frame < 3000 && !flight.decision().decided(); ++frame) {
            flight.advance(1.0 / 60.0, replayed ? MovementKeys{} : playback.next());
        }
        flight.afterFrame();
    }
    std::vector<std::string> splitLines() const {
        std::vector<std::string> lines;
        std::istringstream said(out.str());
        for (std::string line; std::getline(said, line);) {
            if (line.rfind("GAME: split ", 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    TempDir folder;
    TimeTrialOptions options;
    CourseSimulation course{generatedCourseModels(), true};
    std::ostringstream out;
    SteppedFlight flight;
};

TEST(Splits, OfTheCommittedWinAreWhereItsShipReachesEachCheckpoint) {
    // Its first key is held from step 1, so the clock's steps are the steps flown.
    const std::vector<uint64_t> steps = crossingSteps(committedWin());
    ASSERT_EQ(steps.size(), 4u);
    Flight f;
    f.fly(committedWin(), true);
    std::vector<std::string> expected;
    for (size_t i = 0; i < steps.size(); ++i) {
        expected.push_back("GAME: split " + std::to_string(i + 1) + " " + clockText(steps[i]));
    }
    EXPECT_EQ(f.splitLines(), expected) << f.out.str();
    EXPECT_EQ(steps.back(), 656u) << "the finish's split is the course time";

    const GhostFlight ghost = flyGhostFlight(committedWin(), generatedCourseModels(), 2000);
    ASSERT_EQ(ghost.splits.size(), 4u);
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(ghost.splits[i].checkpoint, static_cast<int>(i) + 1);
        EXPECT_EQ(ghost.splits[i].clockSteps, steps[i]) << "the same keys fly the same splits";
    }
}

TEST(Splits, AreComparedWithTheBestsFromFlyingItsKeys) {
    // The committed win waiting half a second longer, braked to a stand still, before it thrusts
    // down the course: every split half a second, 30 steps, later than the win's own.
    KeyRuns later = committedWin();
    ASSERT_EQ(summary({later[2]}), "60 B");
    later.insert(later.begin() + 3, KeyRun{30, MovementKeys{}});
    const std::vector<uint64_t> own = crossingSteps(committedWin());
    const std::vector<uint64_t> late = crossingSteps(later);
    for (size_t i = 0; i < own.size(); ++i) {
        ASSERT_EQ(late[i], own[i] + 30) << "the later flight flies the same way, 30 steps later";
    }

    std::ostringstream best;
    writeReplay(best, committedWin());
    Flight f(best.str());
    f.fly(later, false);
    std::vector<std::string> expected;
    for (size_t i = 0; i < own.size(); ++i) {
        expected.push_back("GAME: split " + std::to_string(i + 1) + " " + clockText(late[i]) + " (+0.50)");
    }
    EXPECT_EQ(f.splitLines(), expected) << f.out.str();
    const HudRace race = raceHudOf(f.flight.timeTrial(), false);
    ASSERT_EQ(race.splits.size(), 4u);
    EXPECT_EQ(race.splits[1].text, "Split 2  " + clockText(late[1]) + "  +0.50");
    EXPECT_EQ(race.splits[1].tone, HudTone::Behind);

    // The other way round: the best the later flight, the win half a second ahead at each.
    std::ostringstream slower;
    writeReplay(slower, later);
    Flight g(slower.str());
    g.fly(committedWin(), false);
    EXPECT_EQ(g.splitLines().front(), "GAME: split 1 " + clockText(own[0]) + " (-0.50)");
    const HudRace ahead = raceHudOf(g.flight.timeTrial(), false);
    EXPECT_EQ(ahead.splits[3].text, "Split 4  " + clockText(own[3]) + "  \u22120.50");
    EXPECT_EQ(ahead.splits[3].tone, HudTone::Ahead);
}

TEST(Splits, StandUnderTheClockForTwoSecondsOfSteps) {
    // The committed win's start, braking after the first checkpoint, to a stand at about 75 m,
    // short of the second.
    const KeyRuns stopping = {{50, keysOf("A")}, {50, keysOf("D")}, {60, keysOf("B")}, {250, keysOf("W")},
                              {600, keysOf("B")}};
    const std::vector<uint64_t> steps = crossingSteps(stopping);
    ASSERT_EQ(steps.size(), 1u) << "the first checkpoint alone, and no outcome";
    Flight f;
    f.flight.replay(stopping);
    f.flight.start(f.options);
    const auto flyTo = [&f](uint64_t step) {
        while (f.flight.step() < step) f.flight.advance(1.0 / 60.0, MovementKeys{});
    };
    flyTo(steps[0] - 1);
    EXPECT_EQ(raceHudOf(f.flight.timeTrial(), false).split, "");
    flyTo(steps[0]);
    const std::string shown = "Split 1  " + clockText(steps[0]);
    EXPECT_EQ(raceHudOf(f.flight.timeTrial(), false).split, shown);
    EXPECT_EQ(raceHudOf(f.flight.timeTrial(), false).splitTone, HudTone::Plain) << "no best to compare with";
    flyTo(steps[0] + 119);
    EXPECT_EQ(raceHudOf(f.flight.timeTrial(), false).split, shown);
    flyTo(steps[0] + 120);
    EXPECT_EQ(raceHudOf(f.flight.timeTrial(), false).split, "") << "gone after 120 steps";
}

TEST(Splits, TheNextSplitTakesThePlaceOfTheLast) {
    const std::vector<uint64_t> steps = crossingSteps(committedWin());
    ASSERT_LT(steps[1] - steps[0], 120u) << "the committed win reaches the second within two seconds";
    Flight f;
    f.flight.replay(committedWin());
    f.flight.start(f.options);
    while (f.flight.step() < steps[1]) f.flight.advance(1.0 / 60.0, MovementKeys{});
    EXPECT_EQ(raceHudOf(f.flight.timeTrial(), false).split, "Split 2  " + clockText(steps[1]));
}

TEST(CourseHudLine, NamesTheCourseAndItsBest) {
    EXPECT_EQ(courseHudLine({7, std::nullopt}, 744), "Course 7  \u2022  best 0:12.40");
    EXPECT_EQ(courseHudLine({7, std::nullopt}, std::nullopt), "Course 7  \u2022  no best yet");
    EXPECT_EQ(courseHudLine(dailyCourse({2027, 1, 5}), std::nullopt),
              "Course 325  \u2022  Course of 2027-01-05  \u2022  no best yet");
}

}  // namespace
