/*
 * Turns the state of a time trial into the strings and tones the HUD shows, keeping nothing
 * between calls. Differences are in steps, negative when the player is faster, and are formatted
 * only where there is something to compare with.
 */
#include "race/RaceHud.h"

#include "race/CourseTime.h"

namespace {
// The HUD writes a true minus sign; the output lines keep the plain hyphen.
const char* const kMinusSign = "\u2212";
const char* const kBullet = "  \u2022  ";

HudTone toneOf(const SplitTime& time) {
    if (!time.difference) {
        return HudTone::Plain;
    }
    // An exact tie counts as Behind, as only a negative difference is Ahead.
    return *time.difference < 0.0 ? HudTone::Ahead : HudTone::Behind;
}

/// "Split 2  0:05.43  −0.21", the difference only against a best.
std::string splitText(const SplitTime& time) {
    std::string text = "Split " + std::to_string(time.split.checkpoint) + "  " + formatCourseTime(time.split.clockSteps);
    if (time.difference) {
        text += "  " + formatSignedSeconds(*time.difference, kMinusSign);
    }
    return text;
}

}  // namespace

std::string courseHudLine(const CourseChoice& course, std::optional<uint64_t> bestSteps) {
    std::string line = "Course " + std::to_string(course.number);
    if (course.day) {
        // One operand must be a std::string, since two character pointers cannot be added.
        line += kBullet + std::string("Course of ") + formatCalendarDate(*course.day);
    }
    line += kBullet + (bestSteps ? "best " + formatCourseTime(*bestSteps) : std::string("no best yet"));
    return line;
}

HudRace raceHudOf(const TimeTrial& trial, bool paused) {
    HudRace race;
    race.paused = paused;
    race.clock = formatCourseTime(trial.clock().steps());
    race.course = courseHudLine(trial.course(), trial.bestSteps());
    if (const std::optional<double> gap = trial.gap()) {
        race.gap = formatSignedSeconds(*gap, kMinusSign);
        // Follows the uncut gap, so at −0.5 steps the text is "0.00" and `ahead` is still true.
        race.ahead = *gap < 0.0;
    }
    if (const std::optional<SplitTime> split = trial.splitShown()) {
        race.split = splitText(*split);
        race.splitTone = toneOf(*split);
    }
    // The results and the full list of splits are filled only once there is a win; until then
    // those lists stay empty.
    if (const std::optional<WinTimes>& win = trial.lastWin()) {
        race.results.push_back("Time " + formatCourseTime(win->courseSteps));
        if (win->bestSteps) {
            // Converted before subtracting, so that a faster win comes out negative even from
            // unsigned counts: 600 steps against a best of 630 give −30, shown as "−0.50".
            const double difference = static_cast<double>(win->courseSteps) - static_cast<double>(*win->bestSteps);
            race.results.push_back("Best " + formatCourseTime(*win->bestSteps) + "   " +
                                   formatSignedSeconds(difference, kMinusSign));
        }
        if (win->newBest) {
            race.results.push_back(kHudNewBest);
        }
        for (const SplitTime& split : trial.splits()) {
            race.splits.push_back({splitText(split), toneOf(split)});
        }
    }
    return race;
}
