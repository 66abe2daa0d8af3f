// A frame may stop at a given step, so that it is drawn at exactly that step's end: the steps it
// leaves are not lost but run in the next frames, and the flight is the same as without the stop.
#include "core/StepLoop.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

class CountedFlight : public StepRunner {
public:
    MovementKeys keysForStep() override { return {}; }
    void markStepStart() override {}
    void runStep(const MovementKeys&, float seconds) override {
        ++steps;
        flown += seconds;
    }
    int steps = 0;
    double flown = 0.0;
};

struct StopCase {
    std::string name;
    double frameSeconds;
    std::optional<int> stopAfter;
    int expectedSteps;
    bool stopped;
    float expectedFraction;  ///< of the frame's drawing
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopAtStep : public testing::TestWithParam<StopCase> {};

TEST_P(StopAtStep, RunsUpToTheStopAndDrawsItsEnd) {
    const StopCase& c = GetParam();
    StepLoop loop;
    CountedFlight flight;
    EXPECT_EQ(loop.advance(c.frameSeconds, flight, c.stopAfter), c.expectedSteps);
    EXPECT_EQ(flight.steps, c.expectedSteps);
    EXPECT_EQ(loop.stoppedAtLimit(), c.stopped);
    EXPECT_NEAR(loop.drawFraction(), c.expectedFraction, 1e-5);
}

// 0.1 s is six steps of 1/60 s; 0.025 s one and a half.
INSTANTIATE_TEST_SUITE_P(
    Frames, StopAtStep,
    testing::Values(StopCase{"NoStop", 0.1, std::nullopt, 6, false, 0.0f},
                    StopCase{"StopBeforeTheFramesEnd", 0.1, 2, 2, true, 1.0f},
                    StopCase{"StopAtTheFramesLastStep", 0.1, 6, 6, true, 1.0f},
                    StopCase{"StopBeyondTheFrame", 0.1, 7, 6, false, 0.0f},
                    StopCase{"StopWithHalfAStepOver", 0.025, 1, 1, true, 1.0f},
                    StopCase{"ZeroIsNoStop", 0.025, 0, 1, false, 0.5f}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST(StopAtStep, TheStepsLeftRunInTheNextFramesAndNoTimeIsLost) {
    StepLoop stopped;
    StepLoop straight;
    CountedFlight stoppedFlight;
    CountedFlight straightFlight;
    // 7.5 steps in all: stopped after 2, then the rest.
    stopped.advance(0.1, stoppedFlight, 2);
    stopped.advance(0.025, stoppedFlight);
    straight.advance(0.1, straightFlight);
    straight.advance(0.025, straightFlight);
    EXPECT_EQ(stoppedFlight.steps, 7);
    EXPECT_EQ(straightFlight.steps, 7);
    EXPECT_FALSE(stopped.stoppedAtLimit());
    EXPECT_NEAR(stopped.drawFraction(), 0.5f, 1e-5) << "the next frame is drawn between its steps again";
    EXPECT_NEAR(stoppedFlight.flown, 7.0 / 60.0, 1e-6);
}

}  // namespace
