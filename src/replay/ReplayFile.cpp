#include "replay/ReplayFile.h"

#include "core/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <unistd.h>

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
    if (const int error = writeFileWhole(path, text.str()); error != 0) {
        std::cout << "ERROR: cannot write the replay file \"" << path << "\": " << std::strerror(error) << std::endl;
        return false;
    }
    return true;
}

bool canSaveReplayFile(const std::string& path) {
    std::string temporary;
    const int fd = createFileBeside(path, temporary);
    if (fd < 0) {
        std::cout << "ERROR: cannot write the replay file \"" << path << "\": " << std::strerror(errno) << std::endl;
        return false;
    }
    close(fd);
    unlink(temporary.c_str());
    return true;
}
