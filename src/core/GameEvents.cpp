#include "core/GameEvents.h"

#include "core/Engine.h"

#include <iostream>

// Each outcome is also said once on the terminal, for a player without the window in view and for
// the tests.
void GameEvents::playerLost() {
    if (!engine->hud.isLost()) {
        std::cout << "GAME: you lost" << std::endl;
    }
    engine->hud.setLost(true);
}

void GameEvents::playerWon() {
    if (!engine->hud.isWon()) {
        std::cout << "GAME: you won" << std::endl;
    }
    engine->hud.setWon(true);
}
