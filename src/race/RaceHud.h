// The time trial as the HUD shows it: the clock and the gap while flying, the results of a win.
#pragma once

#include "race/TimeTrial.h"
#include "hud/HudScreens.h"

/// The HUD's texts for the trial's flight under way (or just won), `paused` or not.
HudRace raceHudOf(const TimeTrial& trial, bool paused);
