// The program's arguments: none for a normal game, or a flight to record, to replay or to race.
#pragma once

#include <ostream>
#include <string>

struct CommandLine {
    enum class Action { Play, ShowHelp, Misused };

    Action action = Action::Play;
    std::string recordPath;  ///< --record FILE: the keys of every step are written there at exit
    std::string replayPath;  ///< --replay FILE: the ship flies the keys of that file
    std::string ghostPath;   ///< --ghost FILE: the ghost flies the keys of that file
    std::string problem;     ///< what was wrong, when misused
};

/// Reads `--record FILE`, `--replay FILE`, `--ghost FILE` (each at most once, together allowed) and
/// `--help`.
CommandLine parseCommandLine(int argc, const char* const* argv);

/// The short usage text, naming the program as `program`.
void printUsage(std::ostream& out, const std::string& program);
