// VORN: fly a ship down a station corridor past spinning containers.
#include "game/CommandLine.h"
#include "game/Engine.h"
#include "game/Level.h"
#include "game/ReplayFile.h"

#include <exception>
#include <iostream>
#include <optional>

namespace {
constexpr int kFatalError = 1;
constexpr int kMisused = 2;
}  // namespace

int main(int argc, char** argv) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    const std::string program = argc > 0 ? argv[0] : "VORN_VK_Solution";
    if (commandLine.action == CommandLine::Action::ShowHelp) {
        printUsage(std::cout, program);
        return 0;
    }
    if (commandLine.action == CommandLine::Action::Misused) {
        std::cerr << program << ": " << commandLine.problem << std::endl;
        printUsage(std::cerr, program);
        return kMisused;
    }
    // Checked before the window opens: a bad file ends the program before anything is built.
    std::optional<KeyRuns> replay;
    if (!commandLine.replayPath.empty()) {
        replay = loadReplayFile(commandLine.replayPath);
        if (!replay) {
            return kFatalError;
        }
    }
    std::optional<KeyRuns> ghost;
    if (!commandLine.ghostPath.empty()) {
        ghost = loadReplayFile(commandLine.ghostPath);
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
            engine.replay(std::move(*replay));
        }
        if (!commandLine.recordPath.empty()) {
            engine.recordTo(commandLine.recordPath);
        }
        if (ghost) {
            engine.raceGhost(std::move(*ghost), commandLine.ghostPath);
        }
        layOutLevel(engine);
        return engine.run() ? 0 : kFatalError;
    } catch (const std::exception& error) {
        // The failing step has already printed its own error line; this names the cause once more
        // on the error stream and turns the failure into an exit status instead of an abort.
        std::cerr << "VORN_VK_Solution: stopped after a fatal error: " << error.what() << std::endl;
        return kFatalError;
    }
}
