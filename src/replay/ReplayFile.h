// Replay files on disk: read and checked before the game starts, written whole or not at all.
#pragma once

#include "replay/Replay.h"

#include <optional>
#include <string>

/// Reads and checks the replay at `path`. A file that cannot be read or has a bad line gives one
/// "ERROR:" line naming the file (and the line) and no runs.
std::optional<KeyRuns> loadReplayFile(const std::string& path);

/// Writes the runs to a temporary file beside `path` and renames it into place, so that `path`
/// holds either its old content or the whole new replay. On failure prints one "ERROR:" line,
/// leaves `path` as it was and returns false.
bool saveReplayFile(const std::string& path, const KeyRuns& runs);

/// Whether a replay could be saved at `path` (a file can be made in its folder); prints one
/// "ERROR:" line when not. Checked before a recorded game starts.
bool canSaveReplayFile(const std::string& path);
