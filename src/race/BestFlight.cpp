#include "race/BestFlight.h"

#include "core/AtomicFile.h"
#include "core/UserFiles.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Far more than any flight: a file this large is not one, and is not read into memory whole.
constexpr size_t kLargestFile = size_t{64} << 20;
/// The damaged files kept aside: `.bad`, then `.bad.2` up to this number.
constexpr int kAsideNames = 9;

/// Reads the whole regular file behind `fd` into `content`; empty, or the reason it cannot be read.
std::string readAll(int fd, std::string& content) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        return std::strerror(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return std::strerror(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        return "it is not a regular file";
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
        if (content.size() + static_cast<size_t>(n) > kLargestFile) {
            return "it is larger than any flight (over 64 MiB)";
        }
        content.append(buffer, static_cast<size_t>(n));
    }
}

/// Makes `folder` and its missing parents, private to the user, like `mkdir -p -m 0700`; empty, or
/// the problem.
std::string createFolders(const std::string& folder) {
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat info {};
        if (mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && stat(part.c_str(), &info) == 0)) {
            return "cannot make the folder \"" + part + "\": " + std::strerror(errno);
        }
        if (info.st_mode != 0 && !S_ISDIR(info.st_mode)) {
            return "cannot make the folder \"" + part + "\": " + std::strerror(ENOTDIR);
        }
        if (end == std::string::npos) {
            return "";
        }
    }
}

/// Gives the file at `path` a second name, the first of `<path>.bad`, `<path>.bad.2`, ... that
/// nothing holds, so that replacing `path` keeps it; `aside` is set to that name. link() never
/// replaces what is there, so nothing else is lost either. Empty, or the problem.
std::string keepAside(const std::string& path, std::string& aside) {
    for (int number = 1; number <= kAsideNames; ++number) {
        const std::string name = path + ".bad" + (number == 1 ? "" : "." + std::to_string(number));
        if (link(path.c_str(), name.c_str()) == 0) {
            aside = name;
            return "";
        }
        if (errno == ENOENT || errno == ENOTDIR) {
            return "";  // nothing is there to lose
        }
        if (errno != EEXIST) {
            return "the damaged file there cannot be kept aside as \"" + name + "\": " + std::strerror(errno);
        }
    }
    return "the damaged file there cannot be kept aside: \"" + path + ".bad\" to \"" + path + ".bad." +
           std::to_string(kAsideNames) + "\" are all taken";
}

}  // namespace

std::string bestFlightPath(const char* xdgDataHome, const char* home) {
    return userFilePath(xdgDataHome, home, ".local/share", "best.replay");
}

std::string bestFlightPath() { return bestFlightPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

BestFlightRead readBestFlight(const std::string& path, std::ostream& out) {
    BestFlightRead result;
    // O_NONBLOCK: a pipe left at that name must not stall the start.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) {
        return result;
    }
    std::string content;
    const std::string problem = fd < 0 ? std::strerror(errno) : readAll(fd, content);
    if (fd >= 0) {
        close(fd);
    }
    result.status = BestFlightStatus::Damaged;
    if (!problem.empty()) {
        out << "WARNING: cannot read the best flight \"" << path << "\": " << problem << std::endl;
        return result;
    }
    std::istringstream text(content);
    ReplayParse parsed = parseReplay(text);
    if (!parsed.ok()) {
        out << "WARNING: best flight \"" << path << "\", line " << parsed.errorLine << ": " << parsed.error
            << std::endl;
        return result;
    }
    result.status = BestFlightStatus::Read;
    result.runs = std::move(parsed.runs);
    return result;
}

bool beatsBest(uint64_t courseSteps, std::optional<uint64_t> bestSteps) {
    return !bestSteps.has_value() || courseSteps < *bestSteps;
}

bool saveBestFlight(const std::string& path, const KeyRuns& runs, const std::vector<std::string>& comments,
                    bool keepDamagedAside, std::ostream& out) {
    if (path.empty()) {
        out << "WARNING: cannot save the best flight: neither XDG_DATA_HOME nor HOME names a folder for it"
            << std::endl;
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::string problem = folder.empty() ? "" : createFolders(folder);
    std::string aside;
    if (problem.empty() && keepDamagedAside) {
        problem = keepAside(path, aside);
    }
    if (problem.empty()) {
        std::ostringstream text;
        writeReplay(text, runs, comments);
        if (const int error = writeFileWhole(path, text.str()); error != 0) {
            problem = std::strerror(error);
            // The damaged file is still at `path`; its second name would only crowd the folder.
            if (!aside.empty()) {
                unlink(aside.c_str());
            }
        }
    }
    if (!problem.empty()) {
        out << "WARNING: cannot save the best flight \"" << path << "\": " << problem << std::endl;
        return false;
    }
    return true;
}
