// A flight as the movement keys held at every physics step, in plain text that a person can read
// and write:
//
//   vorn-replay 1
//   # thrust for two seconds, then brake while still thrusting, then let it drift
//   120 W
//   30 WB
//   600 -
//
// After the first line, each line is `<count> <keys>`: a positive decimal number of steps and the
// keys held for them, as "-" for none or the letters W S A D Q E and B (brake) in any order, each
// at most once. Lines whose first character is '#' are comments; blank lines are ignored.
//
// Version 2 names the course the flight flies before its runs, as a number or as the course of a
// UTC date (which names that date's course for good):
//
//   vorn-replay 2
//   course 7
//   120 W
//
// or `course daily 2027-01-05`. A version-1 replay flies course 1.
#pragma once

#include "core/Course.h"
#include "core/MovementKeys.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

/// The same keys held for a number of steps.
struct KeyRun {
    uint32_t steps = 0;
    MovementKeys keys;
};
using KeyRuns = std::vector<KeyRun>;

/// The first line of a replay of course 1 in the first version.
constexpr const char* kReplayHeader = "vorn-replay 1";
/// The first line of a replay that names its course.
constexpr const char* kCourseReplayHeader = "vorn-replay 2";

/// The held keys as letters in the order W S A D Q E B, or "-" when none is held.
std::string keyLetters(const MovementKeys& keys);

/// The line that names `course` in a version-2 replay: "course 7" or "course daily 2027-01-05".
std::string courseLine(const CourseChoice& course);

/// What reading a replay gave: the course and the runs, or the number of the first bad line and
/// what is wrong.
struct ReplayParse {
    CourseChoice course;  ///< course 1 for a version-1 replay
    KeyRuns runs;
    int errorLine = 0;  ///< 0: no error
    std::string error;
    bool ok() const { return errorLine == 0; }
};

/// Reads a replay, stopping at the first line that does not fit the format.
ReplayParse parseReplay(std::istream& in);
/// Writes the runs in the same format, after the header and the comments, one `# ` line each (a
/// line break or other control character in a comment is written as a space).
void writeReplay(std::ostream& out, const KeyRuns& runs, const std::vector<std::string>& comments = {});
/// The same in version 2: the header, the line naming `course`, the comments, then the runs.
void writeCourseReplay(std::ostream& out, const CourseChoice& course, const KeyRuns& runs,
                       const std::vector<std::string>& comments = {});

/// Collects the keys of each step, joining equal neighbours into one run.
class KeyRecorder {
public:
    void add(const MovementKeys& keys);
    const KeyRuns& runs() const { return recorded; }
    uint64_t steps() const { return stepCount; }

private:
    KeyRuns recorded;
    uint64_t stepCount = 0;
};

/// Hands out the keys of each step in turn; once the runs are used up, no key is held.
class KeyPlayback {
public:
    explicit KeyPlayback(KeyRuns runs) : runs(std::move(runs)) {}
    MovementKeys next();
    bool finished() const { return current >= runs.size(); }

private:
    KeyRuns runs;
    size_t current = 0;
    uint32_t usedOfCurrent = 0;
};
