#include "core/GameEvents.h"

#include "core/Engine.h"

void GameEvents::playerLost() { engine->hud.setLost(true); }

void GameEvents::playerWon() { engine->hud.setWon(true); }
