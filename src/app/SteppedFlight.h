// The flight under way: its physics steps with the keys held in each (the keyboard's and the
// gamepad's, or a replay's), recorded step by step; pause and a new flight; the time trial around
// it; and its outcome, said once. It opens no window and draws nothing, so the tests fly it as
// the game does.
#pragma once

#include "core/Controls.h"
#include "core/StepLoop.h"
#include "race/TimeTrial.h"
#include "replay/Replay.h"
#include "world/CourseSimulation.h"

#include <cstdint>
#include <optional>
#include <vector>
#include <ostream>

class SteppedFlight : private StepRunner {
public:
    /// Flies `course`, which must be laid out and outlive the flight, and says what happens on
    /// `out`. Without `fixedSteps`, flights from the keyboard step by the frames' own lengths.
    SteppedFlight(CourseSimulation& course, std::ostream& out, bool fixedSteps);

    /// Every flight flies these keys on `course`, one step after another, in fixed steps whatever
    /// was asked.
    void replay(KeyRuns runs, const CourseChoice& course = CourseChoice{});
    bool replaying() const { return replayRuns.has_value(); }
    /// Before `start`: the flights fly course `choice`, laid out anew for it; a replay flies its own.
    void chooseCourse(const CourseChoice& choice);
    /// The course flown.
    const CourseChoice& courseFlown() const { return courseChoice; }

    /// Loads the time trial (the kept best and the ghost it races) and begins the first flight.
    void start(TimeTrialOptions options);
    /// Acts on what the keys asked: a new flight (R at any time, Enter once decided), the course
    /// before or after this one (before the flight's first movement key, unless a replay flies),
    /// or a pause. True when a new flight began, on the course laid out anew.
    bool act(const FlightRequests& requests);
    /// Pauses the flight as P does, when it is not paused already (the window minimised, say).
    void pause();
    /// Runs the physics steps that `frameSeconds` completes, with `held` as the keys of each unless
    /// a replay flies, and at most `stopAfter` of them when given. A paused flight takes none.
    void advance(double frameSeconds, const MovementKeys& held, std::optional<int> stopAfter = std::nullopt);
    /// After the frame: the work kept off the physics steps (a new best flown again).
    void afterFrame() { trial.checkNewBest(); }

    /// The physics step under way or last run, from 1; 0 before the first.
    uint64_t step() const { return course.steps(); }
    bool paused() const { return isPaused; }
    const StepLoop& loop() const { return stepLoop; }
    /// How far drawing is from the start of the last step (0) to its end (1).
    float drawFraction() const { return stepLoop.drawFraction(); }
    /// The moment drawn, in seconds of the flight's physics: what animated materials show, so that
    /// a frame of a given step looks the same at any frame rate.
    float animationSeconds() const;
    const FlightDecision& decision() const { return course.decision(); }
    const TimeTrial& timeTrial() const { return trial; }
    /// The keys of every step of the flight under way.
    const KeyRecorder& keys() const { return recorder; }
    /// The steps the last `advance` ran, with their keys and what happened in each (a win says
    /// whether it may be a new best).
    const std::vector<StepRecord>& stepsThisFrame() const { return frameSteps; }

private:
    /// The course chosen for every flight from now on (R flies it again).
    void flyOn(const CourseChoice& choice);
    /// A flight from the start of the course as it is laid out now.
    void begin();
    /// Whether `[` and `]` may choose another course: before the flight's first movement key.
    bool canStepCourse() const;
    /// A new flight on the course `by` numbers on (back when negative), 9999 followed by 1.
    void stepCourse(int by);
    MovementKeys keysForStep() override;
    void markStepStart() override { course.markStepStart(); }
    /// One step of the course, with the course clock, the ghost's gap and the outcome around it.
    void runStep(const MovementKeys& keys, float seconds) override;
    /// Says the outcome decided in the last step; a win goes to the time trial.
    void announceDecision();

    CourseSimulation& course;
    std::ostream& out;
    StepLoop stepLoop;
    TimeTrial trial;
    CourseChoice courseChoice;            ///< the course flown
    CourseChoice firstChoice;             ///< the course chosen at the start, named as it was
    std::optional<KeyRuns> replayRuns;    ///< every flight flies them
    std::optional<KeyPlayback> playback;  ///< the flight's place in them
    KeyRecorder recorder;
    std::vector<StepRecord> frameSteps;
    MovementKeys heldKeys;                ///< this frame's, from the keyboard and the gamepad
    bool isPaused = false;                ///< no physics step, the clock stands
    bool toldOfDroppedTime = false;
};
