// The program's arguments: none for a normal game, or a flight to record, to replay or to race.
#pragma once

#include "core/Course.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

/// `--capture STEP FILE`: the frame drawn at physics step STEP is saved to FILE as PNG.
struct StepCapture {
    uint64_t step = 0;  ///< from 1
    std::string path;

    bool operator==(const StepCapture& other) const { return step == other.step && path == other.path; }
};

struct CommandLine {
    enum class Action { Play, ShowHelp, ShowVersion, Misused };

    Action action = Action::Play;
    std::string recordPath;  ///< --record FILE: the keys of every step are written there at exit
    std::string replayPath;  ///< --replay FILE: the ship flies the keys of that file
    std::string ghostPath;   ///< --ghost FILE: the ghost flies the keys of that file
    std::vector<StepCapture> captures;  ///< --capture STEP FILE, in the order given
    std::optional<CourseChoice> course; ///< --course N or --course daily
    std::string problem;     ///< what was wrong, when misused
};

/// Reads `--record FILE`, `--replay FILE`, `--ghost FILE`, `--course N` (N from 1 to 9999, or
/// "daily" for the course of `today`; each at most once, together allowed), `--capture STEP FILE`
/// (any number of times; STEP a whole number from 1), `--help` and `--version`.
CommandLine parseCommandLine(int argc, const char* const* argv, const CalendarDate& today);
/// The same with today's UTC date.
CommandLine parseCommandLine(int argc, const char* const* argv);

/// The same line with its relative file names made to start from `folder` (where they were given),
/// so that they still name the same files after the program moves to another folder.
CommandLine rootedIn(CommandLine line, const std::filesystem::path& folder);

/// The short usage text, naming the program as `program`.
void printUsage(std::ostream& out, const std::string& program);

/// The game's name and version, e.g. "VORN 1.0.0", on one line.
void printVersion(std::ostream& out);
