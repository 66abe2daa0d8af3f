/*
 * Runs the clock, splits and ghost of one flight after another and decides when a win replaces the
 * kept best. Within a flight beginFlight comes first, then step and shipAt in turn, then won. A
 * win is held in pendingBest until checkNewBest flies its keys again; beginFlight and changeCourse
 * call that too, so the win is settled before they change the state it depends on. The best in
 * memory is a flown flight, which the splits are compared with and which is the ghost unless
 * another is chosen.
 */
#include "race/TimeTrial.h"

#include "race/CourseTime.h"
#include "race/BestFlight.h"

#include <ctime>
#include <utility>

namespace {

std::string nowInUtc() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
    return text;
}

}  // namespace

// Flies on the course in the options, so callers compare the runs' own course number with it
// first.
GhostFlight TimeTrial::fly(const KeyRuns& runs) const {
    return flyGhostFlight(runs, *models, ghostStepLimit(runs), options.course.number);
}

std::string TimeTrial::bestPath() const { return bestFlightPathFor(options.bestPath, options.course.number); }

void TimeTrial::load(TimeTrialOptions trialOptions, CourseModels courseModels) {
    options = std::move(trialOptions);
    models.emplace(courseModels);
    loadCourse();
}

void TimeTrial::changeCourse(const CourseChoice& choice) {
    // Its keys fly the course they were flown on.
    checkNewBest();
    // Set after the check, because checkNewBest both flies on this course number and saves under
    // it.
    options.course = choice;
    loadCourse();
}

void TimeTrial::loadCourse() {
    // Cleared before anything is read, so each early return below leaves no best or ghost of the
    // last course.
    best.reset();
    bestFileDamaged = false;
    useGhost(std::nullopt);
    // Read even when no ghost is shown: the splits and the course time are still compared with the
    // best.
    loadBest();
    if (!options.ghostShown) {
        out << "GAME: no ghost ([game] ghost = false)" << std::endl;
        return;
    }
    if (options.ghostRuns) {
        if (options.ghostCourse.number != options.course.number) {
            out << "WARNING: the ghost flight \"" << options.ghostName << "\" flies course "
                << options.ghostCourse.number << ", not course " << options.course.number
                << "; racing without a ghost" << std::endl;
            out << "GAME: no ghost" << std::endl;
            return;
        }
        GhostFlight flight = fly(*options.ghostRuns);
        if (!flight.won) {
            out << "WARNING: the ghost flight \"" << options.ghostName
                << "\" does not reach the finish when flown; racing without a ghost" << std::endl;
            out << "GAME: no ghost" << std::endl;
            return;
        }
        out << "GAME: ghost: \"" << options.ghostName << "\", " << formatCourseTime(flight.courseSteps) << std::endl;
        useGhost(std::move(flight));
        return;
    }
    if (!best) {
        out << "GAME: no ghost: no best flight kept yet" << std::endl;
        return;
    }
    out << "GAME: ghost: your best flight, " << formatCourseTime(best->courseSteps) << " (\"" << bestPath() << "\")"
        << std::endl;
    // Passes a copy; `best` itself stays for the comparisons.
    useGhost(best);
}

void TimeTrial::loadBest() {
    const std::string path = bestPath();
    if (path.empty()) {
        return;
    }
    const BestFlightRead read = readBestFlight(path, out);
    bestFileDamaged = read.status == BestFlightStatus::Damaged;
    if (read.status != BestFlightStatus::Read) {
        return;
    }
    if (read.course.number != options.course.number) {
        out << "WARNING: the best flight \"" << path << "\" flies course " << read.course.number << ", not course "
            << options.course.number << "; it is kept, and playing on without it" << std::endl;
        // The file may be well formed, but it counts as damaged so that the next save is told not
        // to treat it as an ordinary old best.
        bestFileDamaged = true;
        return;
    }
    // The time is what the keys fly, never a number written beside them.
    GhostFlight flight = fly(read.runs);
    if (!flight.won) {
        out << "WARNING: the best flight \"" << path
            << "\" does not reach the finish when flown; it is kept, and playing on without it" << std::endl;
        bestFileDamaged = true;
        return;
    }
    best = std::move(flight);
}

void TimeTrial::useGhost(std::optional<GhostFlight> flight) {
    ghostFlight = std::move(flight);
    // The progress is built from one ghost's distances, so it goes with that ghost; without a
    // ghost there is none, and gap() gives nothing.
    ghostProgress.reset();
    if (ghostFlight) {
        ghostProgress.emplace(ghostFlight->distancesOnClock());
    }
}

// The check must precede the resets: it marks winTimes as a new best, and clearing pendingBest
// first would drop the win unsaved.
void TimeTrial::beginFlight(bool canBecomeBest) {
    // A win not yet checked is the best before this flight's start.
    checkNewBest();
    courseClock = CourseClock();
    flightCanBecomeBest = canBecomeBest;
    lastDistance = 0.0f;
    lastStep = 0;
    splitClock = SplitClock();
    splitTimes.clear();
    lastSplitStep = 0;
    winTimes.reset();
    pendingBest.reset();
}

void TimeTrial::step(uint64_t number, const MovementKeys& keys) {
    lastStep = number;
    courseClock.step(number, keys);
}

void TimeTrial::shipAt(float distance) {
    lastDistance = distance;
    // Reads the clock as it stands after this step, so step() has to run before shipAt() for the
    // same step.
    for (const Split& split : splitClock.step(courseClock.steps(), distance)) {
        reached(split);
    }
}

void TimeTrial::reached(const Split& split) {
    const SplitTime time = compareSplit(split, best ? best->splits : std::vector<Split>{});
    out << "GAME: split " << split.checkpoint << " " << formatCourseTime(split.clockSteps);
    if (time.difference) {
        out << " (" << formatSignedSeconds(*time.difference) << ")";
    }
    out << std::endl;
    splitTimes.push_back(time);
    // The step's number, not the course clock's count, as splitShown() measures against lastStep.
    lastSplitStep = lastStep;
}

std::optional<SplitTime> TimeTrial::splitShown() const {
    // Two seconds of steps: the same frames show it at every frame rate.
    constexpr uint64_t kShownSteps = 2 * kCourseStepsPerSecond;
    // A split in step 500 shows from lastStep 500 up to 500 + kShownSteps - 1. Both numbers
    // restart at 0 with a flight, so the unsigned difference holds as long as step numbers do not
    // fall.
    if (splitTimes.empty() || lastStep - lastSplitStep >= kShownSteps) {
        return std::nullopt;
    }
    return splitTimes.back();
}

std::optional<double> TimeTrial::gap() const {
    if (!ghostProgress || !courseClock.running()) {
        return std::nullopt;
    }
    return gapSteps(*ghostProgress, courseClock.steps(), lastDistance);
}

void TimeTrial::won(uint64_t number, const KeyRuns& keys) {
    // The flight has already ended, so a second finish, or one after a loss, changes nothing.
    if (courseClock.stopped()) {
        return;
    }
    courseClock.stop(number);
    WinTimes times;
    times.courseSteps = courseClock.steps();
    // Taken now, as checkNewBest may replace `best` later while the results still compare with the
    // old one.
    times.bestSteps = bestSteps();
    out << "GAME: course time " << formatCourseTime(times.courseSteps);
    if (times.bestSteps) {
        const double difference = static_cast<double>(times.courseSteps) - static_cast<double>(*times.bestSteps);
        out << " (best " << formatCourseTime(*times.bestSteps) << ", " << formatSignedSeconds(difference) << ")";
    }
    out << std::endl;
    if (const std::optional<Split> finish = splitClock.finish(times.courseSteps)) {
        reached(*finish);
    }
    winTimes = times;
    if (flightCanBecomeBest && beatsBest(times.courseSteps, times.bestSteps)) {
        // The keys are copied, so the caller's recording may change before the check runs.
        pendingBest = PendingBest{keys, times.courseSteps};
    }
}

void TimeTrial::checkNewBest() {
    if (!pendingBest) {
        return;
    }
    // Taken out before flying, so the win is checked once, whichever way this returns.
    PendingBest candidate = std::move(*pendingBest);
    pendingBest.reset();
    GhostFlight flight = fly(candidate.keys);
    if (!flight.won || flight.courseSteps != candidate.courseSteps) {
        // Equal keys fly equal flights; a difference here is a fault, and such keys are no best.
        out << "WARNING: the flight's keys, flown again, did not give its course time; not kept as the best"
            << std::endl;
        return;
    }
    if (winTimes) {
        // Still this win's times: beginFlight calls here before it resets them.
        winTimes->newBest = true;
    }
    keepNewBest(std::move(flight), candidate.keys);
}

void TimeTrial::keepNewBest(GhostFlight flight, const KeyRuns& keys) {
    // Read before `flight` is moved into `best`.
    const uint64_t courseSteps = flight.courseSteps;
    out << "GAME: new best" << std::endl;
    // With no folder to keep it in (neither XDG_DATA_HOME nor HOME), the save says so.
    const std::vector<std::string> comments = {"course time " + formatCourseTime(courseSteps), "flown " + nowInUtc()};
    const std::string path = bestPath();
    if (saveBestFlight(path, options.course.number, keys, comments, bestFileDamaged, out)) {
        // Cleared only once the save succeeds; after a failed one the next new best still passes
        // the flag on.
        bestFileDamaged = false;
        out << "GAME: best flight kept in \"" << path << "\"" << std::endl;
    }
    // Even when it could not be written, it is the best of this run, and the ghost to race next.
    best = std::move(flight);
    // A ghost chosen in the options stays; otherwise the new best takes over at once.
    if (options.ghostShown && !options.ghostRuns) {
        useGhost(best);
    }
}
