// Frame times into physics steps: whole steps of 1/60 s, at most 8 a frame with the rest dropped,
// the remainder carried to the next frame and placing the drawing between the last two steps;
// without fixed steps, one step per frame of the frame's own length.
#include "core/StepAccumulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
const double kFloatBelowStep = std::nextafter(1.0f / 60.0f, 0.0f);

struct FramesCase {
    std::string name;
    std::vector<double> frames;
    std::vector<int> steps;      ///< after each frame
    double remainder;            ///< seconds left over after the last frame
    bool droppedOnLast;
};

void PrintTo(const FramesCase& c, std::ostream* os) { *os << c.name; }

class FixedSteps : public testing::TestWithParam<FramesCase> {};

TEST_P(FixedSteps, TakeWholeStepsAndCarryTheRest) {
    const FramesCase& c = GetParam();
    StepAccumulator accumulator;
    for (size_t i = 0; i < c.frames.size(); ++i) {
        EXPECT_EQ(accumulator.advance(c.frames[i]), c.steps[i]) << "frame " << i;
        EXPECT_FLOAT_EQ(accumulator.stepSeconds(), static_cast<float>(kStep));
    }
    EXPECT_NEAR(accumulator.drawFraction(), c.remainder / kStep, 1e-6);
    EXPECT_EQ(accumulator.droppedTime(), c.droppedOnLast);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FixedSteps,
    testing::Values(
        FramesCase{"SixtyPerSecond", {kStep, kStep, kStep}, {1, 1, 1}, 0.0, false},
        // The float frame times of a 60 Hz clock are a hair above or below 1/60.
        FramesCase{"SixtyPerSecondFromAFloatClock", {1.0f / 60.0f, 1.0f / 60.0f}, {1, 1}, 0.0, false},
        // The float next below 1/60 lies under it by less than a nanosecond: still a whole step.
        FramesCase{"SixtyPerSecondFromAFloatClockJustBelow",
                   {kFloatBelowStep, kFloatBelowStep, kFloatBelowStep}, {1, 1, 1}, 0.0, false},
        FramesCase{"OneFortyFourPerSecond", {1.0 / 144, 1.0 / 144, 1.0 / 144}, {0, 0, 1}, 3.0 / 144 - kStep, false},
        FramesCase{"TwentyPerSecond", {1.0 / 20, 1.0 / 20}, {3, 3}, 0.0, false},
        FramesCase{"EightPerSecondKeepsUp", {1.0 / 8, 1.0 / 8}, {7, 8}, 0.25 - 15 * kStep, false},
        FramesCase{"HalfASecondStopsAtEightAndDropsTheRest", {0.5, kStep}, {8, 1}, 0.0, false},
        FramesCase{"HalfASecondDrops", {0.5}, {8}, 0.0, true},
        FramesCase{"Zero", {0.0}, {0}, 0.0, false},
        FramesCase{"ZeroKeepsWhatWasPending", {kStep / 2, 0.0}, {0, 0}, kStep / 2, false},
        FramesCase{"Negative", {kStep / 2, -1.0}, {0, 0}, kStep / 2, false},
        FramesCase{"NaNAddsNothing", {kStep / 2, kNaN, kStep / 2}, {0, 0, 1}, 0.0, false},
        FramesCase{"InfinityIsTooLong", {kInfinity}, {8}, 0.0, true}),
    [](const testing::TestParamInfo<FramesCase>& info) { return info.param.name; });

TEST(FixedSteps, DrawFractionGrowsWithThePendingTimeAndStaysBelowOne) {
    StepAccumulator accumulator;
    accumulator.advance(kStep / 4);
    EXPECT_NEAR(accumulator.drawFraction(), 0.25, 1e-9);
    accumulator.advance(kStep / 2);
    EXPECT_NEAR(accumulator.drawFraction(), 0.75, 1e-9);
    accumulator.advance(kStep / 2);
    EXPECT_NEAR(accumulator.drawFraction(), 0.25, 1e-9);
}

struct VariableCase {
    std::string name;
    double frame;
    int steps;
};

void PrintTo(const VariableCase& c, std::ostream* os) { *os << c.name; }

class OneStepPerFrame : public testing::TestWithParam<VariableCase> {};

TEST_P(OneStepPerFrame, OfTheFramesOwnLength) {
    const VariableCase& c = GetParam();
    StepAccumulator accumulator(false);
    EXPECT_EQ(accumulator.advance(c.frame), c.steps);
    if (c.steps == 1) {
        EXPECT_FLOAT_EQ(accumulator.stepSeconds(), static_cast<float>(c.frame));
    }
    EXPECT_EQ(accumulator.drawFraction(), 1.0f) << "draws the pose after the last step";
    EXPECT_FALSE(accumulator.droppedTime());
}

INSTANTIATE_TEST_SUITE_P(Frames, OneStepPerFrame,
                         testing::Values(VariableCase{"SixtyPerSecond", kStep, 1},
                                         VariableCase{"OneFortyFourPerSecond", 1.0 / 144, 1},
                                         VariableCase{"HalfASecond", 0.5, 1}, VariableCase{"Zero", 0.0, 0},
                                         VariableCase{"NaN", kNaN, 0}, VariableCase{"Infinity", kInfinity, 0}),
                         [](const testing::TestParamInfo<VariableCase>& info) { return info.param.name; });

}  // namespace
