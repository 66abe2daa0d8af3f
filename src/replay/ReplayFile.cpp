#include "replay/ReplayFile.h"

#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string tooLarge() {
    return "it is larger than any flight (over " + std::to_string(kLargestReplayFile >> 20) + " MiB)";
}

/// Why a file that stat() tells this of is not read; empty when it is read.
std::string refusal(const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return std::strerror(EISDIR);
    }
    // A pipe would wait for a writer and a device may never end.
    if (!S_ISREG(info.st_mode)) {
        return "it is not a regular file";
    }
    if (static_cast<uintmax_t>(info.st_size) > kLargestReplayFile) {
        return tooLarge();
    }
    return "";
}

/// Reads the whole regular file behind `fd` into `content`; empty, or the reason it cannot be read.
std::string readAll(int fd, std::string& content) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        return std::strerror(errno);
    }
    // Checked again on what was opened: the name may have been given to something else meanwhile.
    if (std::string problem = refusal(info); !problem.empty()) {
        return problem;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::strerror(errno);
        }
        if (n == 0) {
            return "";
        }
        // The size seen at the start does not bound a file that grows while it is read.
        if (content.size() + static_cast<size_t>(n) > kLargestReplayFile) {
            return tooLarge();
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

ReplayFileRead readReplayFile(const std::string& path) {
    ReplayFileRead result;
    const auto notRead = [&result](int error, std::string reason) {
        result.status = error == ENOENT ? ReplayFileStatus::Missing : ReplayFileStatus::Unreadable;
        result.reason = std::move(reason);
        return std::move(result);
    };
    // Looked at before it is opened, as opening a device can do something by itself.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        return notRead(error, std::strerror(error));
    }
    if (std::string problem = refusal(info); !problem.empty()) {
        return notRead(0, std::move(problem));
    }
    // O_NONBLOCK: a pipe put at the name since the look must not stall the start either.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        return notRead(error, std::strerror(error));
    }
    std::string content;
    std::string problem = readAll(fd, content);
    close(fd);
    if (!problem.empty()) {
        return notRead(0, std::move(problem));
    }
    std::istringstream text(std::move(content));
    ReplayParse parsed = parseReplay(text);
    if (!parsed.ok()) {
        result.status = ReplayFileStatus::BadLine;
        result.line = parsed.errorLine;
        result.reason = std::move(parsed.error);
        return result;
    }
    result.status = ReplayFileStatus::Read;
    result.course = parsed.course;
    result.runs = std::move(parsed.runs);
    return result;
}

std::optional<CourseReplay> loadCourseReplay(const std::string& path) {
    ReplayFileRead read = readReplayFile(path);
    switch (read.status) {
        case ReplayFileStatus::Read: return CourseReplay{read.course, std::move(read.runs)};
        case ReplayFileStatus::BadLine:
            std::cout << "ERROR: replay file \"" << path << "\", line " << read.line << ": " << read.reason
                      << std::endl;
            break;
        case ReplayFileStatus::Missing:
        case ReplayFileStatus::Unreadable:
            std::cout << "ERROR: cannot read the replay file \"" << path << "\": " << read.reason << std::endl;
            break;
    }
    return std::nullopt;
}

std::optional<KeyRuns> loadReplayFile(const std::string& path) {
    std::optional<CourseReplay> replay = loadCourseReplay(path);
    if (!replay) {
        return std::nullopt;
    }
    return std::move(replay->runs);
}

namespace {

bool saveText(const std::string& path, const std::string& text) {
    if (const int error = writeFileWhole(path, text); error != 0) {
        std::cout << "ERROR: cannot write the replay file \"" << path << "\": " << std::strerror(error) << std::endl;
        return false;
    }
    return true;
}

}  // namespace

bool saveReplayFile(const std::string& path, const KeyRuns& runs) {
    std::ostringstream text;
    writeReplay(text, runs);
    return saveText(path, text.str());
}

bool saveCourseReplay(const std::string& path, const CourseChoice& course, const KeyRuns& runs) {
    std::ostringstream text;
    writeCourseReplay(text, course, runs);
    return saveText(path, text.str());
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
