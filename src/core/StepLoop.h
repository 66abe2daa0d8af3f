// The frame's physics: the steps a frame's time completes, each with the keys held during it and
// each marking where the bodies start, so that drawing can place them between the last two steps.
// The engine flies every flight through it, and the tests fly theirs through the same loop.
#pragma once

#include "core/MovementKeys.h"
#include "core/StepAccumulator.h"

#include <optional>

/// What runs the physics steps of a flight: the keys of each step, and the step itself.
class StepRunner {
public:
    virtual ~StepRunner() = default;
    /// The keys held during the next step.
    virtual MovementKeys keysForStep() = 0;
    /// Keeps every body's pose as it is before the step, for drawing between the steps.
    virtual void markStepStart() = 0;
    /// One step of `seconds`: the keys steer, the world steps and reports, destroyed bodies go.
    virtual void runStep(const MovementKeys& keys, float seconds) = 0;
};

class StepLoop {
public:
    explicit StepLoop(bool fixedSteps = true) : accumulator(fixedSteps) {}

    /// Runs on `flight` the steps that `frameSeconds` completes and returns how many. With a
    /// `stopAfter` of 1 or more that the frame reaches, it stops after that many steps: the steps it
    /// leaves run in the next frames, and this frame is drawn at the end of the last step it ran,
    /// the exact moment of that step (for captures).
    int advance(double frameSeconds, StepRunner& flight, std::optional<int> stopAfter = std::nullopt);
    /// Starts a flight: no time is owed from the one before. The most steps of a frame stays.
    void restart() {
        accumulator = StepAccumulator(accumulator.fixedSteps());
        stoppedEarly = false;
    }
    /// Switches to steps of 1/60 s, as `restart` otherwise.
    void useFixedSteps() {
        accumulator = StepAccumulator(true);
        stoppedEarly = false;
    }

    /// How far drawing is from the start of the last step (0) to its end (1).
    float drawFraction() const { return stoppedEarly ? 1.0f : accumulator.drawFraction(); }
    /// Whether the last frame stopped at its `stopAfter`.
    bool stoppedAtLimit() const { return stoppedEarly; }
    bool fixedSteps() const { return accumulator.fixedSteps(); }
    /// Whether the last frame dropped time.
    bool droppedTime() const { return accumulator.droppedTime(); }
    /// The most steps a single frame has run so far.
    int mostStepsInAFrame() const { return mostSteps; }

private:
    StepAccumulator accumulator;
    int mostSteps = 0;
    bool stoppedEarly = false;
};
