// Files written whole or not at all. A new file is made under a name that nothing holds yet (so
// nothing is ever written through a symbolic link or into a file left there), written and synced,
// and then renamed over its target in one step: a crash or a full disk leaves the old file whole.
// Failures come back as errno values; saying so is left to the caller.
#pragma once

#include <functional>
#include <string>

/// Makes a new empty file at `path`, open for writing, with the permissions of an ordinary file
/// (0666 less the umask). Returns -1 with errno set when anything has that name already, a
/// symbolic link included.
int createFileExclusively(const std::string& path);

/// Makes a new empty file beside `path`, named `path` plus a dot and six random characters, and
/// sets `name` to it. Returns -1 with errno set on failure.
int createFileBeside(const std::string& path, std::string& name);

/// The calls that make a written file last, apart so that their order can be watched. Each returns
/// 0, or -1 with errno set, as the system calls do.
struct FileSync {
    std::function<int(int fd)> flush;                                           ///< fsync
    std::function<int(const std::string& from, const std::string& to)> rename;  ///< rename
};

/// fsync and rename themselves.
const FileSync& systemFileSync();

/// Replaces whatever file (or symbolic link) is at `path` by a regular file holding `content`:
/// the temporary file is flushed, renamed over `path`, and then its folder is flushed.
/// Returns 0, or the errno of the step that failed: then `path` is as it was and no temporary
/// file is left behind.
int writeFileWhole(const std::string& path, const std::string& content, const FileSync& sync = systemFileSync());
