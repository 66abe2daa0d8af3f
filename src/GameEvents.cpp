/*
 * Shows the outcome of a game by setting flags on the engine's HUD.
 */
#include "GameEvents.h"

#include "Engine.h"

void GameEvents::playerLost() { engine->hud.setLost(true); }

void GameEvents::playerWon() { engine->hud.setWon(true); }
