#include "core/StepLoop.h"

#include <algorithm>

int StepLoop::advance(double frameSeconds, StepRunner& flight, std::optional<int> stopAfter) {
    int steps = accumulator.advance(frameSeconds);
    stoppedEarly = stopAfter && *stopAfter >= 1 && steps >= *stopAfter;
    if (stoppedEarly) {
        accumulator.giveBack(steps - *stopAfter);
        steps = *stopAfter;
    }
    for (int i = 0; i < steps; ++i) {
        // The keys of each step, not the frame's: a frame of several steps may change keys between them.
        const MovementKeys keys = flight.keysForStep();
        // Before the steering, so that a roll is drawn turning along with the motion.
        flight.markStepStart();
        flight.runStep(keys, accumulator.stepSeconds());
    }
    mostSteps = std::max(mostSteps, steps);
    return steps;
}
