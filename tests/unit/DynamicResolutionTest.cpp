// Dynamic resolution in a closed loop: a modelled GPU whose time is a fixed part plus a part that
// grows with the scene's pixels (the scale squared) draws frame after frame at the scale the
// controller picks, and the controller must hold the target without flicker, ride out a spike,
// follow a slow drift and rest at its floor when the target cannot be reached.
#include "core/DynamicResolution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

/// GPU milliseconds of a frame at `scale` at `seconds` into the run.
using GpuModel = std::function<double(double seconds, float scale)>;

GpuModel pixels(double fixed, double atFullScale) {
    return [=](double, float scale) { return fixed + atFullScale * scale * scale; };
}

struct FlightRun {
    std::vector<float> scales;       ///< after each frame
    std::vector<double> times;       ///< seconds at each frame
    std::vector<double> gpu;         ///< GPU milliseconds of each frame
    int changes = 0;
    double largestChangesInASecond = 0;
};

/// `seconds` of frames; each frame lasts its GPU time plus `otherMs` (nothing else runs).
FlightRun fly(DynamicResolution& controller, const GpuModel& model, double seconds, double otherMs) {
    FlightRun run;
    double now = 0.0;
    float scale = controller.scale();
    std::vector<double> changeTimes;
    while (now < seconds) {
        const double gpu = model(now, scale);
        now += (gpu + otherMs) / 1000.0;
        const float next = controller.frame(now, gpu, otherMs);
        if (next != scale) {
            ++run.changes;
            changeTimes.push_back(now);
        }
        scale = next;
        run.scales.push_back(scale);
        run.times.push_back(now);
        run.gpu.push_back(gpu);
    }
    for (double start : changeTimes) {
        const double inASecond =
            static_cast<double>(std::count_if(changeTimes.begin(), changeTimes.end(),
                                              [start](double t) { return t >= start && t < start + 1.0; }));
        run.largestChangesInASecond = std::max(run.largestChangesInASecond, inASecond);
    }
    return run;
}

/// The scales over the last `seconds` of the run.
std::vector<float> lastScales(const FlightRun& run, double seconds) {
    std::vector<float> scales;
    for (size_t i = 0; i < run.times.size(); ++i) {
        if (run.times[i] >= run.times.back() - seconds) scales.push_back(run.scales[i]);
    }
    return scales;
}

struct ControllerCase {
    std::string name;
    float floor, ceiling;
    double targetFps;
    double otherMs;
    GpuModel gpu;
    double seconds;
    float lowestFinal, highestFinal;  ///< the scale over the last 5 s stays in this range
    int mostChangesInTheLast5s;
};

void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

class ClosedLoop : public testing::TestWithParam<ControllerCase> {};

TEST_P(ClosedLoop, HoldsTheTargetWithoutFlicker) {
    const ControllerCase& c = GetParam();
    DynamicResolution controller(c.floor, c.ceiling, c.targetFps);
    const FlightRun run = fly(controller, c.gpu, c.seconds, c.otherMs);

    const std::vector<float> settled = lastScales(run, 5.0);
    ASSERT_FALSE(settled.empty());
    EXPECT_GE(*std::min_element(settled.begin(), settled.end()), c.lowestFinal);
    EXPECT_LE(*std::max_element(settled.begin(), settled.end()), c.highestFinal);
    int lateChanges = 0;
    for (size_t i = 1; i < run.scales.size(); ++i) {
        if (run.times[i] >= run.times.back() - 5.0 && run.scales[i] != run.scales[i - 1]) ++lateChanges;
    }
    EXPECT_LE(lateChanges, c.mostChangesInTheLast5s) << "the scale keeps moving once settled";
    // Decisions at most about three times a second: a one-second window holds four at most.
    EXPECT_LE(run.largestChangesInASecond, 4.0) << "at most a few changes a second";
    for (float scale : run.scales) {
        ASSERT_GE(scale, c.floor - 1e-6f);
        ASSERT_LE(scale, c.ceiling + 1e-6f);
    }
}

// Target 30 frames per second with 5 ms of each frame outside the GPU: a GPU budget of 28.3 ms,
// and a band of 0.75 to 1.05 of it (21.3 to 29.8 ms) in which the scale stays. A GPU taking 8 ms
// plus 60 ms at full scale is in the band for scales of 0.47 to 0.60; plus 80 ms, 0.41 to 0.52.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ClosedLoop,
    testing::Values(
        // Cheap at the floor: up into the band (GPU 21.3 to 29.8 ms: scales from 0.90 up, the
        // ceiling included), then nothing changes.
        ControllerCase{"ClimbsIntoTheBandAndStays", 0.5f, 1.0f, 30.0, 5.0, pixels(5.0, 20.0), 20.0, 0.89f, 1.0f, 0},
        // Too slow at the floor from the first frame: nothing changes, ever.
        ControllerCase{"SlowFromTheStart", 0.3f, 0.6f, 30.0, 5.0, pixels(30.0, 100.0), 20.0, 0.3f, 0.3f, 0},
        // Too slow at the ceiling: down into the band (scale 0.50 to 0.64), then still.
        ControllerCase{"SettlesIntoTheBand", 0.25f, 1.0f, 30.0, 5.0, pixels(8.0, 60.0), 20.0, 0.47f, 0.61f, 0},
        // The same with a spike of 400 ms every 3 s: a single long frame moves nothing.
        ControllerCase{"RidesOutSpikes", 0.25f, 1.0f, 30.0, 5.0,
                       [](double t, float s) { return std::fmod(t, 3.0) < 0.02 ? 400.0 : 8.0 + 60.0 * s * s; },
                       20.0, 0.47f, 0.61f, 0},
        // The full-scale cost grows from 20 to 80 ms over 30 s: the scale follows it down and
        // ends in the band for the last cost.
        ControllerCase{"FollowsASlowDrift", 0.25f, 1.0f, 30.0, 5.0,
                       [](double t, float s) { return 8.0 + (20.0 + 2.0 * std::min(t, 30.0)) * s * s; }, 35.0,
                       0.41f, 0.53f, 0},
        // The fixed part alone is over the budget: the scale goes to the floor and stays.
        ControllerCase{"UnreachableRestsAtTheFloor", 0.4f, 1.0f, 30.0, 5.0, pixels(40.0, 60.0), 20.0, 0.4f, 0.4f,
                       0},
        // Cheap again after a heavy start: the scale climbs back to the ceiling.
        ControllerCase{"ClimbsBackWhenThereIsRoom", 0.25f, 0.75f, 30.0, 5.0,
                       [](double t, float s) { return t < 5.0 ? 8.0 + 120.0 * s * s : 4.0 + 10.0 * s * s; }, 25.0,
                       0.75f, 0.75f, 0}),
    [](const testing::TestParamInfo<ControllerCase>& info) { return info.param.name; });

TEST(DynamicResolution, StartsAtTheFloorAndKeepsItBelowTheCeiling) {
    DynamicResolution controller(0.3f, 0.6f, 30.0);
    EXPECT_EQ(controller.scale(), 0.3f);
    DynamicResolution inverted(0.8f, 0.6f, 30.0);
    EXPECT_EQ(inverted.floor(), 0.6f) << "a floor above the ceiling is the ceiling";
    EXPECT_EQ(inverted.scale(), 0.6f);
}

// The first decision leaves the floor in one step as far as the square law allows; later ones
// grow by 10 % at most. Budget 28.3 ms (target 30, 5 ms outside the GPU), aim 0.85 of it.
TEST(DynamicResolution, FirstDecisionClimbsInOneStepLaterOnesByATenthAtMost) {
    struct Decision {
        double gpuMilliseconds;
        float expectedScale;
    };
    // 0.25 * sqrt(0.85 * 28.33 / 6) = 0.50; then 0.50 * 1.1 = 0.55 (sqrt would allow 1.0).
    const Decision decisions[] = {{6.0, 0.50f}, {6.0, 0.55f}, {6.0, 0.61f}};
    DynamicResolution controller(0.25f, 1.0f, 30.0);
    double now = 0.0;
    for (const Decision& decision : decisions) {
        float scale = 0.0f;
        for (int frame = 0; frame < 4; ++frame) {
            now += 0.1;
            scale = controller.frame(now, decision.gpuMilliseconds, 5.0);
        }
        EXPECT_NEAR(scale, decision.expectedScale, 0.006f) << "after the decision at " << now << " s";
    }
}

TEST(DynamicResolution, IgnoresFramesWithoutAGpuTime) {
    DynamicResolution controller(0.25f, 1.0f, 30.0);
    for (int frame = 0; frame < 100; ++frame) {
        controller.frame(frame * 0.1, frame % 2 ? 0.0 : std::nan(""), 5.0);
    }
    EXPECT_EQ(controller.scale(), 0.25f) << "the scale left the floor it starts at";
}

}  // namespace
