/*
 * Reads and writes recorded key runs as files, reporting failures on standard output. Saving fills
 * a temporary file beside the target and renames it into place only once it is complete, so a
 * failed write leaves an earlier replay as it was. The check for a writable place creates and
 * removes the same kind of temporary file.
 */
#include "game/ReplayFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// A new empty file beside `path` (its name ends in six random characters); -1 and errno on failure.
int createTemporaryBeside(const std::string& path, std::vector<char>& name) {
    const std::string pattern = path + ".XXXXXX";
    name.assign(pattern.begin(), pattern.end());
    // mkstemp needs a terminated, writable buffer, and it puts the chosen name there for the
    // caller to rename or remove.
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd >= 0) {
        // mkstemp makes the file private; a replay is an ordinary file.
        const mode_t mask = umask(0);
        // The mask can only be read by replacing it, so the old one goes straight back. A mask of
        // 022 gives the file mode 0644.
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    return fd;
}

}  // namespace

std::optional<KeyRuns> loadReplayFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A folder opens like a file here and then reads as empty.
    std::error_code error;
    const int problem = !file ? errno : std::filesystem::is_directory(path, error) ? EISDIR : 0;
    if (problem != 0) {
        std::cout << "ERROR: cannot read the replay file \"" << path << "\": " << std::strerror(problem) << std::endl;
        return std::nullopt;
    }
    ReplayParse parsed = parseReplay(file);
    // Checked before the parse result, or a read error midway could be reported as a mistake in
    // the file's text.
    if (file.bad()) {
        std::cout << "ERROR: cannot read the replay file \"" << path << "\"" << std::endl;
        return std::nullopt;
    }
    if (!parsed.ok()) {
        std::cout << "ERROR: replay file \"" << path << "\", line " << parsed.errorLine << ": " << parsed.error
                  << std::endl;
        return std::nullopt;
    }
    return std::move(parsed.runs);
}

bool saveReplayFile(const std::string& path, const KeyRuns& runs) {
    std::ostringstream text;
    writeReplay(text, runs);
    const std::string content = text.str();

    // Beside the target, so that the rename stays on one file system.
    std::vector<char> temporary;
    const int fd = createTemporaryBeside(path, temporary);
    if (fd < 0) {
        std::cout << "ERROR: cannot write the replay file \"" << path << "\": " << std::strerror(errno) << std::endl;
        return false;
    }
    bool written = true;
    // A write may take only part of the data: if 60 of 100 bytes go out, the next round asks for
    // the other 40. An interrupted call is repeated.
    for (size_t done = 0; done < content.size() && written;) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<size_t>(n) : 0;
    }
    // Kept now, because the calls below can overwrite errno.
    int error = written ? 0 : errno;
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (written && fsync(fd) != 0) {
        written = false;
        error = errno;
    }
    // close comes first in the condition so that it also runs after a failed write; the first
    // error is the one kept.
    if (close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && std::rename(temporary.data(), path.c_str()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporary.data());
        std::cout << "ERROR: cannot write the replay file \"" << path << "\": " << std::strerror(error) << std::endl;
    }
    return written;
}

// Leaves a file already at `path` untouched. Success shows only that a file can be created in that
// folder; a later save can still fail, for instance on a full disk.
bool canSaveReplayFile(const std::string& path) {
    std::vector<char> temporary;
    const int fd = createTemporaryBeside(path, temporary);
    if (fd < 0) {
        std::cout << "ERROR: cannot write the replay file \"" << path << "\": " << std::strerror(errno) << std::endl;
        return false;
    }
    close(fd);
    std::remove(temporary.data());
    return true;
}
