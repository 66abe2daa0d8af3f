#include "world/GameEvents.h"

#include "app/Engine.h"
#include "entities/EPxPlayerPawn.h"

#include <iomanip>
#include <iostream>

// Each outcome is also said once on the terminal, for a player without the window in view and for
// the tests.
void GameEvents::playerLost() {
    if (!engine->hud.isLost()) {
        std::cout << "GAME: you lost" << std::endl;
    }
    engine->hud.setLost(true);
    announceDecision();
}

void GameEvents::playerWon() {
    if (!engine->hud.isWon()) {
        std::cout << "GAME: you won" << std::endl;
    }
    const bool first = !decided;
    engine->hud.setWon(true);
    announceDecision();
    if (first) {
        engine->flightWon();
    }
}

void GameEvents::announceDecision() {
    if (decided) {
        return;
    }
    decided = true;
    // The ship is still in the scene: a destroyed one leaves it only after the step's reports.
    const EPxPlayerPawn* ship = engine->scene.first<EPxPlayerPawn>();
    const float health = ship != nullptr ? ship->body.health.current() : 0.0f;
    // Nine digits tell every float apart, so equal lines mean equal runs.
    std::cout << "GAME: decided at step " << engine->stepNumber << " with health " << std::setprecision(9) << health
              << std::setprecision(6) << std::endl;
}
