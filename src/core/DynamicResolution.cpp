#include "core/DynamicResolution.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinimumSamples = 3;
// The band in which the GPU time may move without a change, as shares of its budget.
constexpr double kOverBudget = 1.05;
constexpr double kUnderBudget = 0.75;
// Where a change aims, as shares of the budget: a little below it going down, so that the next
// frames do not sit right at the edge; well below it going up, where the estimate is least sure.
constexpr double kAimDown = 0.92;
constexpr double kAimUp = 0.85;
// Growing is cautious: at most this factor per decision, except at the first, which leaves the
// floor the run starts at. The square law never overshoots on the way up (the part of the GPU
// time that does not shrink with the scale only makes the estimate low).
constexpr double kLargestGrowth = 1.1;
// Scales are kept in hundredths; a change smaller than one is none.
constexpr float kStep = 0.01f;

float clampScale(float value) { return std::min(std::max(value, 0.05f), 1.0f); }

double median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace

DynamicResolution::DynamicResolution(float floor, float ceiling, double targetFramesPerSecond)
    : lowest(clampScale(std::min(floor, ceiling))),
      highest(clampScale(ceiling)),
      frameBudgetMilliseconds(targetFramesPerSecond > 0.0 ? 1000.0 / targetFramesPerSecond : 0.0),
      current(lowest) {}

float DynamicResolution::frame(double now, double gpuMilliseconds, double otherMilliseconds) {
    if (frameBudgetMilliseconds <= 0.0 || !std::isfinite(gpuMilliseconds) || gpuMilliseconds <= 0.0) {
        return current;
    }
    gpuSamples.push_back(gpuMilliseconds);
    otherSamples.push_back(std::isfinite(otherMilliseconds) ? std::max(0.0, otherMilliseconds) : 0.0);
    if (lastDecision < 0.0) {
        lastDecision = now;
    }
    if (now - lastDecision < kDecisionSeconds || gpuSamples.size() < static_cast<size_t>(kMinimumSamples)) {
        return current;
    }

    const double gpu = median(gpuSamples);
    // What the GPU may take of a frame: the rest of the frame does not shrink with the scale.
    const double budget = std::max(frameBudgetMilliseconds - median(otherSamples), 0.1 * frameBudgetMilliseconds);
    gpuSamples.clear();
    otherSamples.clear();
    lastDecision = now;
    const double largestGrowth = decided ? kLargestGrowth : highest / current;
    decided = true;

    double wanted = current;
    if (gpu > budget * kOverBudget) {
        wanted = current * std::sqrt(budget * kAimDown / gpu);
    } else if (gpu < budget * kUnderBudget) {
        wanted = current * std::min(largestGrowth, std::sqrt(budget * kAimUp / gpu));
    }
    const float next = std::min(std::max(std::round(static_cast<float>(wanted) / kStep) * kStep, lowest), highest);
    if (std::abs(next - current) >= kStep * 0.5f) {
        current = next;
    }
    return current;
}
