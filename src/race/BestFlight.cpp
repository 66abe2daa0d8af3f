/*
 * Finds, reads and replaces the replay file that holds a best flight, and tells a failed read or
 * save as one warning line on the caller's stream. Reading turns the replay reader's outcome into
 * Missing, Read or Damaged; after Damaged, a caller can ask the save to keep the old file under a
 * second name. Saving goes in a fixed order (folders, second name, write), and the first step that
 * yields a non-empty problem text stops the rest.
 */
#include "race/BestFlight.h"

#include "core/AtomicFile.h"
#include "core/UserFiles.h"
#include "replay/ReplayFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// The damaged files kept aside: `.bad`, then `.bad.2` up to this number.
constexpr int kAsideNames = 9;

/// Makes `folder` and its missing parents, private to the user, like `mkdir -p -m 0700`; empty, or
/// the problem.
std::string createFolders(const std::string& folder) {
    // Searching from index 1 passes over a leading slash, so "/a/b" is made as "/a", then "/a/b".
    // For the last part `end` is npos, and substr then takes the whole string.
    for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        struct stat info {};
        if (mkdir(part.c_str(), 0700) != 0 && !(errno == EEXIST && stat(part.c_str(), &info) == 0)) {
            return "cannot make the folder \"" + part + "\": " + std::strerror(errno);
        }
        // `info` is filled only when the path already existed; after a fresh mkdir its mode is
        // still 0 and this check is passed over. A plain file in the way is refused here.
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
        // A hard link leaves `path` itself in place, so the old file is still there if the later
        // write fails.
        if (link(path.c_str(), name.c_str()) == 0) {
            aside = name;
            return "";
        }
        if (errno == ENOENT || errno == ENOTDIR) {
            return "";  // nothing is there to lose
        }
        // Only a taken name is worth another try; any other error, such as a file system without
        // hard links, ends the search.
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

std::string bestFlightPathFor(const std::string& firstCoursePath, uint32_t number) {
    if (number == kFirstCourse || firstCoursePath.empty()) {
        return firstCoursePath;
    }
    // Only the folder of the given path is used: "/d/best.replay" with course 3 gives
    // "/d/best-course-3.replay".
    return (std::filesystem::path(firstCoursePath).parent_path() / ("best-course-" + std::to_string(number) + ".replay"))
        .string();
}

BestFlightRead readBestFlight(const std::string& path, std::ostream& out) {
    ReplayFileRead read = readReplayFile(path);
    BestFlightRead result;
    switch (read.status) {
        case ReplayFileStatus::Missing: return result;
        case ReplayFileStatus::Read:
            result.status = BestFlightStatus::Read;
            result.course = read.course;
            result.runs = std::move(read.runs);
            return result;
        // This case and the next leave by break to share the Damaged result, with `course` and
        // `runs` at their defaults.
        case ReplayFileStatus::BadLine:
            out << "WARNING: best flight \"" << path << "\", line " << read.line << ": " << read.reason << std::endl;
            break;
        case ReplayFileStatus::Unreadable:
            out << "WARNING: cannot read the best flight \"" << path << "\": " << read.reason << std::endl;
            break;
    }
    result.status = BestFlightStatus::Damaged;
    return result;
}

bool beatsBest(uint64_t courseSteps, std::optional<uint64_t> bestSteps) {
    return !bestSteps.has_value() || courseSteps < *bestSteps;
}

bool saveBestFlight(const std::string& path, const KeyRuns& runs, const std::vector<std::string>& comments,
                    bool keepDamagedAside, std::ostream& out) {
    return saveBestFlight(path, kFirstCourse, runs, comments, keepDamagedAside, out);
}

bool saveBestFlight(const std::string& path, uint32_t number, const KeyRuns& runs,
                    const std::vector<std::string>& comments, bool keepDamagedAside, std::ostream& out) {
    if (path.empty()) {
        out << "WARNING: cannot save the best flight: neither XDG_DATA_HOME nor HOME names a folder for it"
            << std::endl;
        return false;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent folder, so there is nothing to make.
    std::string problem = folder.empty() ? "" : createFolders(folder);
    // Stays empty unless a link was made, so the clean-up after a failed write removes only a name
    // this call added.
    std::string aside;
    if (problem.empty() && keepDamagedAside) {
        problem = keepAside(path, aside);
    }
    if (problem.empty()) {
        // The text is built whole in memory, so the file is touched by a single call, which
        // returns 0 or an errno value.
        std::ostringstream text;
        if (number == kFirstCourse) {
            writeReplay(text, runs, comments);
        } else {
            writeCourseReplay(text, CourseChoice{number, std::nullopt}, runs, comments);
        }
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
