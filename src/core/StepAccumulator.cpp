#include "core/StepAccumulator.h"

#include <algorithm>
#include <cmath>

namespace {
// Frame times come from a float clock: a frame within a nanosecond of whole steps completes them.
constexpr double kTolerance = 1e-9;
}  // namespace

int StepAccumulator::advance(double frameSeconds) {
    dropped = false;
    if (!(frameSeconds > 0.0)) {  // also NaN
        return 0;
    }
    if (!fixed) {
        if (std::isinf(frameSeconds)) {
            return 0;
        }
        seconds = static_cast<float>(frameSeconds);
        return 1;
    }
    pending += frameSeconds;
    int steps = 0;
    while (pending >= kStepSeconds - kTolerance) {
        if (steps == kMaxStepsPerFrame) {
            pending = 0.0;
            dropped = true;
            break;
        }
        pending = std::max(0.0, pending - kStepSeconds);
        ++steps;
    }
    return steps;
}

void StepAccumulator::giveBack(int steps) {
    if (fixed && steps > 0) {
        pending += steps * kStepSeconds;
    }
}

float StepAccumulator::drawFraction() const {
    return fixed ? static_cast<float>(pending / kStepSeconds) : 1.0f;
}
