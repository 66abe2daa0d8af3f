#include "core/Timer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A clock that advances a fixed step on every reading, so the test knows how often it was read.
double fakeNow = 0.0;
double fakeStep = 0.0;
int readings = 0;
double fakeClock() {
    ++readings;
    fakeNow += fakeStep;
    return fakeNow;
}

class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        fakeNow = 0.0;
        fakeStep = 0.0;
        readings = 0;
    }
};

TEST_F(TimerTest, DeltaSpansConstructionToFirstTick) {
    fakeNow = 2.0;
    Timer timer(fakeClock);  // current = 2.0, previous = 0
    EXPECT_FLOAT_EQ(timer.delta(), 2.0f);
    fakeNow = 2.5;
    timer.tick();
    EXPECT_FLOAT_EQ(timer.delta(), 0.5f);
}

TEST_F(TimerTest, RestartLeavesTheTimeBeforeItOutOfTheNextFrame) {
    Timer timer(fakeClock);
    fakeNow = 3.0;  // seconds of loading
    timer.restart();
    EXPECT_FLOAT_EQ(timer.delta(), 0.0f);
    fakeNow = 3.02;
    timer.tick();
    EXPECT_NEAR(timer.delta(), 0.02f, 1e-5f);
}

TEST_F(TimerTest, AnHourInAFrameStillMeasuresToTheMicrosecond) {
    fakeNow = 3600.0;
    Timer timer(fakeClock);
    timer.tick();
    fakeNow = 3600.0 + 1.0 / 144.0;
    timer.tick();
    // A float stamp at 3600 s is a multiple of 2^-12 s (0.24 ms): 6.94 ms would read as 6.84 or 7.08.
    EXPECT_NEAR(timer.delta(), 1.0 / 144.0, 1e-6);
}

// The frame-rate cap: a clock that only moves while the timer sleeps, so that the sleeps asked
// for are the whole story.
std::vector<double> sleeps;
void fakeSleep(double seconds) {
    sleeps.push_back(seconds);
    fakeNow += seconds;
}

struct WaitCase {
    const char* name;
    double sinceLastStamp;  ///< seconds from the last stamp to the wait's start
    double frameTime;
    bool sleepWhenDue;
    std::vector<double> sleeps;  ///< expected, in seconds
};

class FrameWait : public TimerTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(FrameWait, SleepsUntilTheFrameTimeHasPassedSinceTheLastStamp) {
    const WaitCase& c = GetParam();
    sleeps.clear();
    fakeNow = 1.0;
    Timer timer(fakeClock, fakeSleep);
    timer.tick();
    fakeNow = 1.0 + c.sinceLastStamp;
    timer.waitForFrame(c.frameTime, c.sleepWhenDue);
    ASSERT_EQ(sleeps.size(), c.sleeps.size());
    for (size_t i = 0; i < sleeps.size(); ++i) {
        EXPECT_NEAR(sleeps[i], c.sleeps[i], 1e-9) << "sleep " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timer, FrameWait,
    testing::Values(
        // 7.5 ms left: seven steps of 1 ms, then the half step that ends the wait on time.
        WaitCase{"SleepsInMillisecondStepsThenTheRest", 0.0025, 0.010, true,
                 {0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.0005}},
        WaitCase{"ANearlyDueFrameSleepsLessThanAMillisecond", 0.0097, 0.010, true, {0.0003}},
        WaitCase{"ANearlyDueFrameWaitsAlsoWithoutSleepWhenDue", 0.0097, 0.010, false, {0.0003}},
        WaitCase{"ADueFrameSleepsOneMillisecond", 0.5, 0.010, true, {0.001}},
        WaitCase{"ADueFrameStartsAtOnceWithoutSleepWhenDue", 0.5, 0.010, false, {}},
        WaitCase{"AFrameDueToTheDayStartsAtOnceWithoutSleepWhenDue", 0.010, 0.010, false, {}},
        WaitCase{"AFrameWithinAMicrosecondOfDueIsDue", 0.010 - 5e-7, 0.010, false, {}}),
    [](const testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

// The cap holds the set rate: frames that took 9 ms of a 10 ms frame wait 1 ms, not nothing (as
// measured from the stamp before last, when two frames fitted in every period).
TEST_F(TimerTest, ComparesAgainstTheLastStamp) {
    sleeps.clear();
    fakeNow = 5.0;
    Timer timer(fakeClock, fakeSleep);
    timer.tick();  // previous 5.0
    fakeNow = 5.009;
    timer.tick();  // previous 5.0, current 5.009
    timer.waitForFrame(0.010, false);
    EXPECT_NEAR(fakeNow, 5.019, 1e-9);
}

// Frames that do nothing but wait come at the set rate: 100 frames of a 10 ms cap take 1 s.
TEST_F(TimerTest, FramesThatOnlyWaitComeAtTheSetRate) {
    sleeps.clear();
    fakeNow = 2.0;
    Timer timer(fakeClock, fakeSleep);
    for (int frame = 0; frame < 100; ++frame) {
        timer.waitForFrame(0.010, false);
        timer.tick();
        EXPECT_NEAR(timer.delta(), 0.010, 1e-9) << "frame " << frame;
    }
    EXPECT_NEAR(fakeNow, 3.0, 1e-6);
}

// The pacing that reaches the cap is told in a line: at the first wait, then whenever it changes.
struct PacingCase {
    const char* name;
    std::vector<bool> sleepWhenDue;  ///< of each wait, in turn
    std::string lines;               ///< expected on the report stream
};

const char* const kSleepsLine = "ENGINE: frame pacing: a frame already due still sleeps 1 ms\n";
const char* const kAtOnceLine = "ENGINE: frame pacing: a frame already due starts at once\n";

class PacingLine : public TimerTest, public testing::WithParamInterface<PacingCase> {};

TEST_P(PacingLine, TellsThePacingOfTheFirstWaitAndOfEveryChange) {
    sleeps.clear();
    std::ostringstream report;
    Timer timer(fakeClock, fakeSleep, &report);
    for (const bool sleepWhenDue : GetParam().sleepWhenDue) {
        timer.waitForFrame(0.010, sleepWhenDue);
        timer.tick();
    }
    EXPECT_EQ(report.str(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Timer, PacingLine,
    testing::Values(PacingCase{"Sleeping", {true, true, true}, kSleepsLine},
                    PacingCase{"StartingAtOnce", {false, false, false}, kAtOnceLine},
                    PacingCase{"ChangedTwice", {false, true, true, false},
                               std::string(kAtOnceLine) + kSleepsLine + kAtOnceLine}),
    [](const testing::TestParamInfo<PacingCase>& info) { return info.param.name; });

}  // namespace
