#include "app/SteppedFlight.h"

#include <algorithm>
#include <iomanip>
#include <utility>

SteppedFlight::SteppedFlight(CourseSimulation& course, std::ostream& out, bool fixedSteps)
    : course(course), out(out), stepLoop(fixedSteps), trial(out) {}

void SteppedFlight::replay(KeyRuns runs, const CourseChoice& replayCourse) {
    replayRuns = std::move(runs);
    flyOn(replayCourse);
    // A replay is a list of steps of 1/60 s: flown in steps of the frames' lengths it would be
    // another flight.
    if (!stepLoop.fixedSteps()) {
        stepLoop.useFixedSteps();
        out << "ENGINE: the replay flies in fixed physics steps; [physics] fixed_steps = false applies to "
               "flights from the keyboard only"
            << std::endl;
    }
}

void SteppedFlight::chooseCourse(const CourseChoice& choice) {
    if (replayRuns) {
        return;
    }
    flyOn(choice);
}

void SteppedFlight::flyOn(const CourseChoice& choice) {
    courseChoice = firstChoice = choice;
    // Laid out already: the simulation takes the course at once.
    if (course.models() && course.courseNumber() != choice.number) {
        course.restart(choice.number);
    }
}

void SteppedFlight::start(TimeTrialOptions options) {
    out << "GAME: " << describeCourse(courseChoice) << std::endl;
    options.course = courseChoice;
    if (options.ghostShown && !stepLoop.fixedSteps()) {
        // The ghost flies steps of 1/60 s; the player's steps would not keep pace with it.
        options.ghostShown = false;
        out << "GAME: no ghost while [physics] fixed_steps = false" << std::endl;
    }
    trial.load(std::move(options), *course.models());
    begin();
}

void SteppedFlight::begin() {
    stepLoop.restart();
    isPaused = false;
    recorder = KeyRecorder();
    playback.reset();
    if (replayRuns) {
        playback.emplace(*replayRuns);
    }
    // Only a flight from the keyboard in steps of 1/60 s is what its keys fly again.
    trial.beginFlight(!replayRuns && stepLoop.fixedSteps());
}

bool SteppedFlight::act(const FlightRequests& requests) {
    if (requests.restart || (requests.restartWhenDecided && course.decision().decided())) {
        course.restart();
        begin();
        return true;
    }
    if (requests.stepCourse != 0 && canStepCourse()) {
        stepCourse(requests.stepCourse);
        return true;
    }
    if (requests.togglePause) {
        isPaused = !isPaused;
        out << (isPaused ? "GAME: paused at step " : "GAME: resumed at step ") << course.steps() << std::endl;
    }
    return false;
}

void SteppedFlight::pause() {
    if (!isPaused) {
        isPaused = true;
        out << "GAME: paused at step " << course.steps() << std::endl;
    }
}

void SteppedFlight::advance(double frameSeconds, const MovementKeys& held, std::optional<int> stopAfter) {
    frameSteps.clear();
    // A paused flight takes no step, and its time is not owed afterwards.
    if (isPaused) {
        return;
    }
    heldKeys = held;
    stepLoop.advance(frameSeconds, *this, stopAfter);
    if (stepLoop.droppedTime() && !toldOfDroppedTime) {
        toldOfDroppedTime = true;
        out << "ENGINE: a frame took longer than " << StepAccumulator::kMaxStepsPerFrame
            << " physics steps; while frames are that long the game runs slower than real time" << std::endl;
    }
}

bool SteppedFlight::canStepCourse() const {
    // A replay's keys fly its own course; once a key has moved the ship, the flight is under way.
    return !replayRuns && !trial.clock().started() && !course.decision().decided();
}

void SteppedFlight::stepCourse(int by) {
    const int64_t courses = kLastCourse - kFirstCourse + 1;
    int64_t number = (static_cast<int64_t>(courseChoice.number) - kFirstCourse + by) % courses;
    number = (number < 0 ? number + courses : number) + kFirstCourse;
    // Back on the course chosen at the start, it is named as it was: the course of its day.
    courseChoice = static_cast<uint32_t>(number) == firstChoice.number
                       ? firstChoice
                       : CourseChoice{static_cast<uint32_t>(number), std::nullopt};
    out << "GAME: " << describeCourse(courseChoice) << std::endl;
    course.restart(courseChoice.number);
    trial.changeCourse(courseChoice);
    begin();
}

float SteppedFlight::animationSeconds() const {
    // The start of the last step plus the fraction of it the frame has reached.
    const double steps = static_cast<double>(course.steps()) - 1.0 + stepLoop.drawFraction();
    return static_cast<float>(std::max(0.0, steps * StepAccumulator::kStepSeconds));
}

MovementKeys SteppedFlight::keysForStep() {
    const MovementKeys keys = playback ? playback->next() : heldKeys;
    recorder.add(keys);
    return keys;
}

void SteppedFlight::runStep(const MovementKeys& keys, float seconds) {
    trial.step(course.steps() + 1, keys);
    course.runStep(keys, seconds);
    trial.shipAt(course.shipDistance());
    frameSteps.push_back({course.steps(), keys, course.lastEvents()});
    if (course.decision().decided() && course.decision().step == course.steps()) {
        announceDecision();
    }
}

void SteppedFlight::announceDecision() {
    const FlightDecision& decision = course.decision();
    // Said once on the terminal too, for a player without the window in view and for the tests.
    out << (decision.outcome == Outcome::Won ? "GAME: you won" : "GAME: you lost") << std::endl;
    // Nine digits tell every float apart, so equal lines mean equal runs.
    out << "GAME: decided at step " << decision.step << " with health " << std::setprecision(9) << decision.health
        << std::setprecision(6) << std::endl;
    if (decision.outcome == Outcome::Won) {
        trial.won(decision.step, recorder.runs());
        FlightEvent finish{FlightEvent::Kind::Finish, course.shipPosition()};
        // Checked after the frame; a faster flight's keys fly the same time again but for a fault.
        finish.newBest = trial.newBestPending();
        frameSteps.back().events.push_back(finish);
    } else {
        trial.lost(decision.step);
    }
}
