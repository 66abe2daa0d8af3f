#include "race/RaceHud.h"

#include "race/CourseTime.h"

namespace {
// The HUD writes a true minus sign; the output lines keep the plain hyphen.
const char* const kMinusSign = "\u2212";
}  // namespace

HudRace raceHudOf(const TimeTrial& trial, bool paused) {
    HudRace race;
    race.paused = paused;
    race.clock = formatCourseTime(trial.clock().steps());
    if (const std::optional<double> gap = trial.gap()) {
        race.gap = formatSignedSeconds(*gap, kMinusSign);
        race.ahead = *gap < 0.0;
    }
    if (const std::optional<WinTimes>& win = trial.lastWin()) {
        race.results.push_back("Time " + formatCourseTime(win->courseSteps));
        if (win->bestSteps) {
            const double difference = static_cast<double>(win->courseSteps) - static_cast<double>(*win->bestSteps);
            race.results.push_back("Best " + formatCourseTime(*win->bestSteps) + "   " +
                                   formatSignedSeconds(difference, kMinusSign));
        }
        if (win->newBest) {
            race.results.push_back(kHudNewBest);
        }
    }
    return race;
}
