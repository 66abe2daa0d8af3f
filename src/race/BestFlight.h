// The player's best winning flight, kept between games as a replay file in the user's data folder.
// Reading it never changes it; saving replaces it whole or not at all, and a damaged one is kept
// aside rather than lost.
#pragma once

#include "replay/Replay.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

/// Where the best flight is kept: `$XDG_DATA_HOME/vorn/best.replay`, or
/// `$HOME/.local/share/vorn/best.replay` when XDG_DATA_HOME is unset, empty or relative. Empty when
/// neither names an absolute folder.
std::string bestFlightPath(const char* xdgDataHome, const char* home);
/// The same from the environment.
std::string bestFlightPath();
/// Where course `number`'s best is kept, beside the first course's at `firstCoursePath`: that
/// path itself for course 1 (the bests kept before there were other courses still count), else
/// `best-course-<number>.replay` in its folder. Empty when `firstCoursePath` is.
std::string bestFlightPathFor(const std::string& firstCoursePath, uint32_t number);

/// What was found at the best flight's path.
enum class BestFlightStatus {
    Missing,  ///< no file: no best yet
    Damaged,  ///< a file that cannot be read or is not a replay
    Read,
};

/// The best flight as read at start.
struct BestFlightRead {
    BestFlightStatus status = BestFlightStatus::Missing;
    CourseChoice course;  ///< the course its file names, when Read
    KeyRuns runs;         ///< the flight, when Read
};

/// Reads the best flight at `path`. A missing file is quietly Missing; a damaged one gives one
/// "WARNING:" line on `out` naming the file (and the bad line) and is left as it is.
BestFlightRead readBestFlight(const std::string& path, std::ostream& out);

/// Whether a course flown in `courseSteps` physics steps is a new best: there is none yet, or it is
/// strictly faster (a tie keeps the old one).
bool beatsBest(uint64_t courseSteps, std::optional<uint64_t> bestSteps);

/// Saves `runs` as the best flight at `path`, with `comments` as `#` lines after the header, making
/// the missing folders (private to the user). With `keepDamagedAside`, the file now at `path` is
/// first kept beside it as `<path>.bad` (or `.bad.2`, ... when taken); when it cannot be, nothing
/// is saved. On failure prints one "WARNING:" line on `out`, leaves the old file whole and returns
/// false.
bool saveBestFlight(const std::string& path, const KeyRuns& runs, const std::vector<std::string>& comments,
                    bool keepDamagedAside, std::ostream& out);
/// The same for course `number`: course 1's in version 1 as before, so that earlier versions of
/// the game still read it; any other's in version 2, naming its course.
bool saveBestFlight(const std::string& path, uint32_t number, const KeyRuns& runs,
                    const std::vector<std::string>& comments, bool keepDamagedAside, std::ostream& out);
