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
#pragma once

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

/// The first line of every replay.
constexpr const char* kReplayHeader = "vorn-replay 1";

/// The held keys as letters in the order W S A D Q E B, or "-" when none is held.
std::string keyLetters(const MovementKeys& keys);

/// What reading a replay gave: the runs, or the number of the first bad line and what is wrong.
struct ReplayParse {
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
