#include "core/Timer.h"

#include <gtest/gtest.h>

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

TEST_F(TimerTest, WaitEndsOnceFrameTimeHasPassedSincePreviousStamp) {
    fakeNow = 1.0;
    Timer timer(fakeClock);
    timer.tick();  // previous = 1.0, current = 1.0
    fakeStep = 0.001;
    const int before = readings;
    timer.waitForFrame(0.010f);
    const int sleeps = readings - before;
    // Each sleep reads the clock once: 10 readings of 1 ms reach 10 ms after the previous stamp.
    EXPECT_GE(sleeps, 10);
    EXPECT_LE(sleeps, 11);
    EXPECT_GE(fakeNow - 1.0, 0.010 - 1e-6);
}

TEST_F(TimerTest, ComparesAgainstTheStampBeforeLast) {
    fakeNow = 5.0;
    Timer timer(fakeClock);
    timer.tick();        // previous 5.0
    fakeNow = 5.009;
    timer.tick();        // previous 5.0, current 5.009
    fakeStep = 0.0005;
    const int before = readings;
    timer.waitForFrame(0.010f);
    // Measured from 5.009 the wait would need 20 readings; from 5.0 it needs only 2.
    EXPECT_LE(readings - before, 3);
}

TEST_F(TimerTest, AlwaysSleepsAtLeastOnce) {
    fakeNow = 10.0;
    Timer timer(fakeClock);
    const int before = readings;
    timer.waitForFrame(0.0f);  // already overdue: previous stamp is 0
    EXPECT_EQ(readings - before, 1);
}

TEST_F(TimerTest, WithoutSleepWhenDueAnOverdueFrameStartsAtOnce) {
    fakeNow = 1.0;
    Timer timer(fakeClock);
    timer.tick();
    fakeNow = 1.5;  // far past a 10 ms frame
    fakeStep = 0.001;
    const int before = readings;
    timer.waitForFrame(0.010f, false);
    EXPECT_EQ(readings - before, 1) << "one look at the clock, no sleep";
}

TEST_F(TimerTest, WithoutSleepWhenDueAFrameNotYetDueStillWaits) {
    fakeNow = 1.0;
    Timer timer(fakeClock);
    timer.tick();
    fakeStep = 0.001;
    timer.waitForFrame(0.010f, false);
    EXPECT_GE(fakeNow - 1.0, 0.010 - 1e-6);
}

}  // namespace
