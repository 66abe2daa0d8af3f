// Replay files on disk: read and checked before the game starts, written whole or not at all.
#pragma once

#include "replay/Replay.h"

#include <cstddef>
#include <optional>
#include <string>

/// Far more than any flight: a larger file is not one, and is not read into memory whole.
constexpr size_t kLargestReplayFile = size_t{64} << 20;

/// What reading a replay file found.
enum class ReplayFileStatus {
    Read,
    Missing,     ///< nothing has that name
    Unreadable,  ///< no regular file, too large, or the system refused it
    BadLine,     ///< a line that does not fit the format
};

/// A replay file as read: the course and the runs, or what stood in the way.
struct ReplayFileRead {
    ReplayFileStatus status = ReplayFileStatus::Missing;
    CourseChoice course; ///< when Read: the file's (course 1 for version 1)
    KeyRuns runs;        ///< when Read
    std::string reason;  ///< why it was not read: the system's words, or what is wrong with the line
    int line = 0;        ///< the bad line's number, when BadLine
};

/// Reads and checks the replay at `path`, printing nothing. Only a regular file of at most
/// kLargestReplayFile bytes is read; a folder, a pipe or a device is refused at once, never opened
/// to be waited on or read without end.
ReplayFileRead readReplayFile(const std::string& path);

/// A flight's keys and the course they fly.
struct CourseReplay {
    CourseChoice course;
    KeyRuns runs;
};

/// Reads and checks the replay at `path`. A file that cannot be read or has a bad line gives one
/// "ERROR:" line naming the file (and the line) and nothing.
std::optional<CourseReplay> loadCourseReplay(const std::string& path);
/// The same, the runs alone.
std::optional<KeyRuns> loadReplayFile(const std::string& path);

/// Writes the runs to a temporary file beside `path` and renames it into place, so that `path`
/// holds either its old content or the whole new replay. On failure prints one "ERROR:" line,
/// leaves `path` as it was and returns false.
bool saveReplayFile(const std::string& path, const KeyRuns& runs);
/// The same in version 2, naming `course`.
bool saveCourseReplay(const std::string& path, const CourseChoice& course, const KeyRuns& runs);

/// Whether a replay could be saved at `path` (a file can be made in its folder); prints one
/// "ERROR:" line when not. Checked before a recorded game starts.
bool canSaveReplayFile(const std::string& path);
