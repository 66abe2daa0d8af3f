// The time trial around the flights: the course clock of the flight under way, the best flight
// kept between runs, and the ghost that flies beside the player. It says each course time, keeps
// a keyboard flight that beats the best, and gives the gap to the ghost. It draws nothing.
#pragma once

#include "race/CourseClock.h"
#include "race/GhostProgress.h"
#include "race/Splits.h"
#include "world/CourseSimulation.h"
#include "race/GhostFlight.h"
#include "replay/Replay.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

struct TimeTrialOptions {
    /// Where course 1's best flight is kept, every other course's beside it; empty: nowhere.
    std::string bestPath;
    CourseChoice course;                  ///< the course flown first
    std::optional<KeyRuns> ghostRuns;     ///< --ghost: race this flight instead of the best
    CourseChoice ghostCourse;             ///< the course it flies: raced on that course only
    std::string ghostName;                ///< its file, for the start line
    bool ghostShown = true;               ///< [game] ghost
};

/// How a won flight compares with the best kept before it.
struct WinTimes {
    uint64_t courseSteps = 0;
    std::optional<uint64_t> bestSteps;  ///< the best before this flight
    bool newBest = false;
};

class TimeTrial {
public:
    /// Says what it does on `out`.
    explicit TimeTrial(std::ostream& out) : out(out) {}

    /// Reads the kept best of the options' course and flies it (and the --ghost flight) on
    /// `models`, which must outlive the trial. Prints the start line that names the ghost, or says
    /// there is none.
    void load(TimeTrialOptions options, CourseModels models);
    /// From the next flight on, the trial is of course `choice`: its best and its ghost, read and
    /// flown as at the start. A win of the last course not yet checked is checked first.
    void changeCourse(const CourseChoice& choice);
    const CourseChoice& course() const { return options.course; }
    /// A new flight begins. Only flights flown from the keyboard in fixed steps can become the best.
    void beginFlight(bool canBecomeBest);
    /// Step `number` (from 1) runs with `keys` held.
    void step(uint64_t number, const MovementKeys& keys);
    /// After the step the ship is `distance` down the course. A checkpoint reached for the first
    /// time is a split, said with its difference to the best's.
    void shipAt(float distance);
    /// The ship crossed the finish in step `number`; `keys` are the flight's, step by step. Prints
    /// the course time and the last split. A flight that may be the new best waits for
    /// `checkNewBest`.
    void won(uint64_t number, const KeyRuns& keys);
    /// The ship was destroyed in step `number`: the clock stops there.
    void lost(uint64_t number) { courseClock.stop(number); }
    /// Off the physics steps (after the frame): flies the won flight's keys again, which may take
    /// thousands of steps, and keeps the flight as the new best when they fly the same time.
    void checkNewBest();
    /// Whether a won flight waits for `checkNewBest`.
    bool newBestPending() const { return pendingBest.has_value(); }

    const CourseClock& clock() const { return courseClock; }
    /// The gap to the ghost after the last step, in steps (negative: the player is ahead), both
    /// counted on their own clocks, from their first step with a movement key; none without a
    /// ghost, before the clock starts, or once it has stopped.
    std::optional<double> gap() const;
    /// The ghost's flight; null when there is none.
    const GhostFlight* ghost() const { return ghostFlight ? &*ghostFlight : nullptr; }
    /// The last won flight's times, until the next flight begins; `newBest` once it is kept.
    const std::optional<WinTimes>& lastWin() const { return winTimes; }
    std::optional<uint64_t> bestSteps() const { return best ? std::optional<uint64_t>(best->courseSteps) : std::nullopt; }
    /// The flight's splits so far, each against the best's (the best before this flight).
    const std::vector<SplitTime>& splits() const { return splitTimes; }
    /// The last split while it is shown under the clock: for two seconds of steps after it.
    std::optional<SplitTime> splitShown() const;

private:
    /// The course's best and ghost, as at the start.
    void loadCourse();
    /// The kept best, flown: a missing or damaged file gives none.
    void loadBest();
    /// Where the course's best is kept.
    std::string bestPath() const;
    /// Saves a new best and races its ghost from now on (unless the ghost is another's).
    void keepNewBest(GhostFlight flight, const KeyRuns& keys);
    void useGhost(std::optional<GhostFlight> flight);
    GhostFlight fly(const KeyRuns& runs) const;
    /// Says the split and keeps it.
    void reached(const Split& split);

    TimeTrialOptions options;
    std::ostream& out;
    std::optional<CourseModels> models;
    std::optional<GhostFlight> best;  ///< the kept best as its keys fly
    bool bestFileDamaged = false;     ///< kept aside, never lost, when a new best replaces it
    std::optional<GhostFlight> ghostFlight;
    std::optional<GhostProgress> ghostProgress;
    CourseClock courseClock;
    bool flightCanBecomeBest = false;
    float lastDistance = 0.0f;
    uint64_t lastStep = 0;  ///< the step under way or last run
    SplitClock splitClock;
    std::vector<SplitTime> splitTimes;
    uint64_t lastSplitStep = 0;  ///< the step of the last split
    std::optional<WinTimes> winTimes;
    struct PendingBest {
        KeyRuns keys;
        uint64_t courseSteps = 0;
    };
    std::optional<PendingBest> pendingBest;  ///< a won flight faster than the best, to be checked
};
