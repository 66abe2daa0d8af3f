#include "app/SteppedFlight.h"

#include <algorithm>
#include <iomanip>
#include <utility>

SteppedFlight::SteppedFlight(CourseSimulation& course, std::ostream& out, bool fixedSteps)
    : course(course), out(out), stepLoop(fixedSteps), trial(out) {}

void SteppedFlight::replay(KeyRuns runs) {
    replayRuns = std::move(runs);
    // A replay is a list of steps of 1/60 s: flown in steps of the frames' lengths it would be
    // another flight.
    if (!stepLoop.fixedSteps()) {
        stepLoop.useFixedSteps();
        out << "ENGINE: the replay flies in fixed physics steps; [physics] fixed_steps = false applies to "
               "flights from the keyboard only"
            << std::endl;
    }
}

void SteppedFlight::start(TimeTrialOptions options) {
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
