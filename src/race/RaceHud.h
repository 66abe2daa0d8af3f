// The time trial as the HUD shows it: the course and its best, the clock, the gap and the last
// split while flying, the results and the splits of a win.
#pragma once

#include "race/TimeTrial.h"
#include "hud/HudScreens.h"

#include <optional>
#include <string>

/// The HUD's texts for the trial's flight under way (or just won), `paused` or not.
HudRace raceHudOf(const TimeTrial& trial, bool paused);

/// "Course 7 • best 0:12.40", "Course 7 • no best yet", or for the course of a day
/// "Course 325 • Course of 2027-01-05 • best 0:12.40".
std::string courseHudLine(const CourseChoice& course, std::optional<uint64_t> bestSteps);
