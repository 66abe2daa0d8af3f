// The course clock counts steps from the first with a movement key held to the one that crosses
// the finish; and course times read as m:ss.cc, hundredths cut.
#include "race/CourseClock.h"
#include "race/CourseTime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Drives CourseClock with a string of key letters, one per step, and checks the texts made from
// step counts. Any letter other than W, B or Q holds no key. Steps are numbered from 1, and a step
// is given to the clock before the finish is reported for it. Both the starting and the finishing
// step count: a first key at step 6 and a finish at 10 make 5. The formatting tests take such
// counts at 60 steps a second.
MovementKeys held(char letter) {
    MovementKeys keys;
    keys.w = letter == 'W';
    keys.space = letter == 'B';
    keys.q = letter == 'Q';
    return keys;
}

struct ClockCase {
    std::string name;
    std::string steps;      ///< one letter per step from step 1: W, B (brake), Q, or '.' for none
    // Zero is free to mean "never" because step numbers begin at 1.
    uint64_t finishStep;    ///< 0: the ship never crosses
    bool started;
    uint64_t countedSteps;  ///< after the last step
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

class Clock : public testing::TestWithParam<ClockCase> {};

TEST_P(Clock, CountsFromTheFirstKeyToTheFinish) {
    const ClockCase& c = GetParam();
    CourseClock clock;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const uint64_t number = i + 1;
        // Goes on being called after the finish, which is how the case finishing at step 4 of 10
        // shows that the count stays at 4.
        clock.step(number, held(c.steps[i]));
        if (number == c.finishStep) {
            clock.stop(number);
        }
    }
    EXPECT_EQ(clock.started(), c.started);
    EXPECT_EQ(clock.stopped(), c.finishStep != 0);
    EXPECT_EQ(clock.running(), c.started && c.finishStep == 0);
    EXPECT_EQ(clock.steps(), c.countedSteps);
}

// Without a finish the count runs to the last step: "..BBW." starts at step 3 of 6 and gives 4,
// ".Q...." starts at step 2 and gives 5.
INSTANTIATE_TEST_SUITE_P(
    KeySequences, Clock,
    testing::Values(ClockCase{"NoKeyNoStart", "......", 0, false, 0},
                    ClockCase{"KeyFromTheFirstStep", "WWWWWWWWWW", 10, true, 10},
                    ClockCase{"WaitingIsNotCounted", ".....WWWWW", 10, true, 5},
                    ClockCase{"TheBrakeIsAMovementKey", "..BBW.", 0, true, 4},
                    ClockCase{"RollingStartsItToo", ".Q....", 0, true, 5},
                    ClockCase{"LettingGoKeepsItRunning", "WW......", 8, true, 8},
                    ClockCase{"StepsAfterTheFinishAreNotCounted", "WWWWWWWWWW", 4, true, 4},
                    ClockCase{"RunningSoFar", "..WWW", 0, true, 3}),
    [](const testing::TestParamInfo<ClockCase>& info) { return info.param.name; });

TEST(ClockStop, OnlyTheFirstCrossingCounts) {
    CourseClock clock;
    for (uint64_t n = 1; n <= 20; ++n) {
        clock.step(n, held('W'));
    }
    // The count comes from the step number passed in, not from the latest step seen: 20 steps have
    // run, yet the result is 12. The second stop changes nothing.
    clock.stop(12);
    clock.stop(20);
    EXPECT_EQ(clock.steps(), 12u);
}

TEST(ClockStop, AFinishWithoutAKeyCountsNothing) {
    CourseClock clock;
    clock.step(1, held('.'));
    clock.stop(1);
    // A key after the finish must not start a clock that has already stopped.
    clock.step(2, held('W'));
    EXPECT_TRUE(clock.stopped());
    EXPECT_FALSE(clock.started());
    EXPECT_EQ(clock.steps(), 0u);
}

struct TimeCase {
    std::string name;
    uint64_t steps;
    std::string text;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class CourseTimes : public testing::TestWithParam<TimeCase> {};

TEST_P(CourseTimes, ReadAsMinutesSecondsAndHundredths) {
    // One step is the row that tells cutting from rounding: 100 / 60 is 1.67 hundredths, shown as
    // 0:00.01. 656 steps make 1093.33 hundredths, so 0:10.93.
    EXPECT_EQ(formatCourseTime(GetParam().steps), GetParam().text);
}

// Hundredths of n steps of 1/60 s: floor(n × 100 / 60).
INSTANTIATE_TEST_SUITE_P(
    Steps, CourseTimes,
    testing::Values(TimeCase{"Zero", 0, "0:00.00"}, TimeCase{"OneStep", 1, "0:00.01"},
                    TimeCase{"JustUnderASecond", 59, "0:00.98"}, TimeCase{"OneSecond", 60, "0:01.00"},
                    TimeCase{"TheCommittedWin", 656, "0:10.93"}, TimeCase{"OneMinute", 3600, "1:00.00"},
                    TimeCase{"TenMinutes", 36059, "10:00.98"}),
    [](const testing::TestParamInfo<TimeCase>& info) { return info.param.name; });

// The argument is in steps and may be fractional: 21 / 60 is +0.35. Cutting goes toward zero, so
// -25.5 steps, -0.425 s, read -0.42. Minutes are not split off, as 75.00 shows.
TEST(SignedSeconds, ShowWhichSideAndHowFar) {
    EXPECT_EQ(formatSignedSeconds(21.0), "+0.35");
    EXPECT_EQ(formatSignedSeconds(-25.5), "-0.42");
    // The second argument replaces the hyphen with another minus sign, here U+2212.
    EXPECT_EQ(formatSignedSeconds(-25.5, "\u2212"), "\u22120.42");
    EXPECT_EQ(formatSignedSeconds(4500.0), "+75.00");
    EXPECT_EQ(formatSignedSeconds(0.0), "0.00");
    // Half a step is 0.0083 s; once cut to zero it loses its plus sign too.
    EXPECT_EQ(formatSignedSeconds(0.5), "0.00") << "under a hundredth is no lead";
}

}  // namespace
