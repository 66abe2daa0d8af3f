// The engine's flights: how one begins, starts over in the same window, pauses, is won, and what
// the ship flies (the keyboard's keys or a replay's), with the time trial around them.
#include "app/Engine.h"

#include "entities/EPxPlayerPawn.h"
#include "world/Level.h"

#include <iomanip>
#include <iostream>
#include <utility>

void Engine::replay(KeyRuns runs) {
    replayRuns = std::move(runs);
    hud.setReplay(true);
    // A replay is a list of steps of 1/60 s: flown in steps of the frames' lengths it would be
    // another flight.
    if (!stepLoop.fixedSteps()) {
        stepLoop.useFixedSteps();
        std::cout << "ENGINE: the replay flies in fixed physics steps; [physics] fixed_steps = false applies to "
                     "flights from the keyboard only"
                  << std::endl;
    }
}

void Engine::recordTo(std::string path) { recordPath = std::move(path); }

void Engine::raceGhost(KeyRuns runs, std::string name) {
    ghostRuns = std::move(runs);
    ghostName = std::move(name);
}

CourseModels Engine::courseModels() const {
    return {levelGraphics.ship->geometry, levelGraphics.container->geometry, levelGraphics.station->geometry};
}

void Engine::beginFlight() {
    stepLoop.restart();
    stepNumber = 0;
    paused = false;
    lastShipDistance = shipDistance();
    gameEvents.reset();
    hud.startFlight();
    flightKeys = KeyRecorder();
    if (replayRuns) {
        playback.emplace(*replayRuns);
    }
    // Only a flight from the keyboard in steps of 1/60 s is what its keys fly again.
    timeTrial.beginFlight(!replayRuns && stepLoop.fixedSteps());
}

void Engine::restartFlight() {
    const double start = glfwGetTime();
    // The bodies leave the old world with their entities; the level's graphics stay loaded.
    scene.clear();
    physicsWorld.rebuild();
    randomGenerator = RandomGenerator();
    playerCamera = PlayerCamera(playerCamera.getProjection());
    controls.mouse.zoom = MouseState().zoom;
    layOutLevel(*this);
    beginFlight();
    std::cout << "GAME: flying again (the level laid out anew in " << std::fixed << std::setprecision(1)
              << (glfwGetTime() - start) * 1000.0 << " ms)" << std::defaultfloat << std::setprecision(6) << std::endl;
    // The time the new layout took is not flown.
    timer.restart();
}

void Engine::handleFlightRequests() {
    const FlightRequests asked = std::exchange(controls.requests, FlightRequests{});
    const bool decided = hud.isWon() || hud.isLost();
    if (asked.restart || (asked.restartWhenDecided && decided)) {
        restartFlight();
        return;
    }
    if (asked.togglePause) {
        paused = !paused;
        std::cout << (paused ? "GAME: paused at step " : "GAME: resumed at step ") << stepNumber << std::endl;
    }
}

void Engine::flightWon() { timeTrial.won(stepNumber, flightKeys.runs()); }

float Engine::shipDistance() const {
    const EPxPlayerPawn* ship = scene.first<EPxPlayerPawn>();
    return ship != nullptr && !ship->destroyed ? ship->body.actor.globalPose().getOrigin().x() : lastShipDistance;
}
