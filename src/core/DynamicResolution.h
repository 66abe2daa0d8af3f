// Dynamic resolution: picks the scale the 3-D scene is drawn at so that frames keep to a target
// rate. It is steered by the GPU time of the last frames: the GPU's share of the frame shrinks
// about with the square of the scale, the rest of the frame does not. Decisions come at most a few
// times a second, from the median of the frames since the last one (a single long frame moves
// nothing), and only when the GPU time leaves a band around its budget (so the scale does not
// flicker between two values). It starts at the floor: the first frames of a run are the slowest
// (a CPU device compiles its shaders on first use), and drawing them large made a stutter of a few
// frames at every start. The first decision may then climb as far as the measured time allows.
#pragma once

#include <vector>

class DynamicResolution {
public:
    /// At most this many decisions a second.
    static constexpr double kDecisionSeconds = 0.3;

    /// The scale moves between `floor` and `ceiling` (both clamped to 0.05 up to 1, the floor not
    /// above the ceiling) and starts at the floor.
    DynamicResolution(float floor, float ceiling, double targetFramesPerSecond);

    /// One frame has been measured at `now` seconds: `gpuMilliseconds` on the GPU and
    /// `otherMilliseconds` for the rest of it. Returns the scale to draw the next frames at.
    float frame(double now, double gpuMilliseconds, double otherMilliseconds);

    float scale() const { return current; }
    float floor() const { return lowest; }
    float ceiling() const { return highest; }

private:
    float lowest;
    float highest;
    double frameBudgetMilliseconds;
    float current;
    double lastDecision = -1.0;
    bool decided = false;  ///< whether a decision has been made yet
    std::vector<double> gpuSamples;
    std::vector<double> otherSamples;
};
