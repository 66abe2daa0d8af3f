// VORN: fly a ship down a station corridor past spinning containers.
#include "core/AssetSearch.h"
#include "app/CommandLine.h"
#include "app/Engine.h"
#include "replay/ReplayFile.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

namespace {
constexpr int kFatalError = 1;
constexpr int kMisused = 2;

// The folder the program was started in ("." when it cannot be read).
std::filesystem::path startFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::filesystem::path(".") : folder;
}

// Moves from `workingFolder` into the folder that holds the asset tree, as every file is read as
// "assets/...", and roots the command line's file names where they were given. False (the error
// said) when no place holds a tree.
bool enterAssetFolder(CommandLine& commandLine, const std::filesystem::path& workingFolder) {
    std::error_code error;
    const AssetSearch search = searchAssetTree(workingFolder, runningExecutable());
    if (!search.found) {
        std::cout << noAssetTreeLine(search.places) << std::endl;
        return false;
    }
    if (*search.found == 0) {
        return true;
    }
    const std::filesystem::path& folder = search.places[*search.found];
    std::filesystem::current_path(folder, error);
    if (error) {
        std::cout << "ERROR: cannot enter the asset folder \"" << folder.string() << "\": " << error.message()
                  << std::endl;
        return false;
    }
    commandLine = rootedIn(commandLine, workingFolder);
    std::cout << assetsFoundLine(folder) << std::endl;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    CommandLine commandLine = parseCommandLine(argc, argv);
    const std::string program = argc > 0 ? argv[0] : "VORN_VK_Solution";
    if (commandLine.action == CommandLine::Action::ShowHelp) {
        printUsage(std::cout, program);
        return 0;
    }
    if (commandLine.action == CommandLine::Action::ShowVersion) {
        printVersion(std::cout);
        return 0;
    }
    if (commandLine.action == CommandLine::Action::Misused) {
        std::cerr << program << ": " << commandLine.problem << std::endl;
        printUsage(std::cerr, program);
        return kMisused;
    }
    // Screenshots go where the player started the game, not into the asset folder.
    const std::filesystem::path workingFolder = startFolder();
    if (!enterAssetFolder(commandLine, workingFolder)) {
        return kFatalError;
    }
    // Checked before the window opens: a bad file ends the program before anything is built.
    std::optional<CourseReplay> replay;
    if (!commandLine.replayPath.empty()) {
        replay = loadCourseReplay(commandLine.replayPath);
        if (!replay) {
            return kFatalError;
        }
        if (commandLine.course && commandLine.course->number != replay->course.number) {
            std::cout << "WARNING: the replay \"" << commandLine.replayPath << "\" flies "
                      << describeCourse(replay->course) << "; --course " << commandLine.course->number
                      << " is passed over" << std::endl;
        }
    }
    std::optional<CourseReplay> ghost;
    if (!commandLine.ghostPath.empty()) {
        ghost = loadCourseReplay(commandLine.ghostPath);
        if (!ghost) {
            return kFatalError;
        }
    }
    if (!commandLine.recordPath.empty() && !canSaveReplayFile(commandLine.recordPath)) {
        return kFatalError;
    }

    try {
        Engine& engine = Engine::instance();
        if (replay) {
            engine.replay(std::move(replay->runs), replay->course);
        }
        engine.flyCourse(commandLine.course);
        if (!commandLine.recordPath.empty()) {
            engine.recordTo(commandLine.recordPath);
        }
        if (ghost) {
            engine.raceGhost(std::move(ghost->runs), ghost->course, commandLine.ghostPath);
        }
        if (!engine.captureSteps(commandLine.captures)) {
            return kFatalError;
        }
        engine.saveScreenshotsIn(workingFolder);
        engine.layOutLevel();
        return engine.run() ? 0 : kFatalError;
    } catch (const std::exception& error) {
        // The failing step has already printed its own error line; this names the cause once more
        // on the error stream and turns the failure into an exit status instead of an abort.
        std::cerr << "VORN_VK_Solution: stopped after a fatal error: " << error.what() << std::endl;
        return kFatalError;
    }
}
