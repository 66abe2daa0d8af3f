/*
 * Turns the program's arguments into a CommandLine, anchors relative file names to a folder and
 * prints the usage and version texts. Parsing runs left to right and ends at the first help or
 * version request or the first mistake, so later arguments go unread, while paths already taken
 * stay set.
 */
#include "game/CommandLine.h"

#include "game/Version.h"

#include <utility>

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    // Works on the parser's own `line` by reference and returns a copy, so each mistake can be
    // recorded and returned in one statement.
    const auto misuse = [&line](std::string problem) {
        line.action = CommandLine::Action::Misused;
        line.problem = std::move(problem);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::ShowHelp;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::ShowVersion;
            return line;
        }
        // Choosing the field to fill lets the three options share the checks below; null marks an
        // unknown argument.
        std::string* target = argument == "--record" ? &line.recordPath
                              : argument == "--replay" ? &line.replayPath
                              : argument == "--ghost"  ? &line.ghostPath
                                                       : nullptr;
        if (target == nullptr) {
            return misuse("unknown argument \"" + argument + "\"");
        }
        // A following option is a forgotten file name, not a file called "--something".
        if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::string(argv[i + 1]).rfind("--", 0) == 0) {
            return misuse(argument + " needs a file name");
        }
        // A filled path proves an earlier use of the option, because empty names were refused
        // above: "--ghost a --ghost b" stops here at the second "--ghost".
        if (!target->empty()) {
            return misuse(argument + " is given twice");
        }
        *target = argv[++i];
    }
    return line;
}

// An empty path means the option was not given and must stay empty, since joining it would yield
// the folder itself. Absolute paths stay as they are; "run.txt" in "/games" becomes
// "/games/run.txt".
CommandLine rootedIn(CommandLine line, const std::filesystem::path& folder) {
    for (std::string* path : {&line.recordPath, &line.replayPath, &line.ghostPath}) {
        if (!path->empty() && std::filesystem::path(*path).is_relative()) {
            *path = (folder / *path).string();
        }
    }
    return line;
}

void printUsage(std::ostream& out, const std::string& program) {
    out << "usage: " << program << " [--record FILE] [--replay FILE] [--ghost FILE]\n"
        << "  (no arguments)   play the game\n"
        << "  --record FILE    write the keys held at every physics step into FILE when the game ends\n"
        << "  --replay FILE    fly the ship from the keys in FILE (the movement keys are ignored)\n"
        << "  --ghost FILE     race the ghost of the flight in FILE instead of your best flight\n"
        << "  --help           show this text\n"
        << "  --version        show the game's name and version\n"
        << "The game reads its assets/ folder from the working folder, else from the executable's\n"
        << "folder, else from ../share/vorn beside that folder.\n";
}

void printVersion(std::ostream& out) { out << VORN_NAME << " " << VORN_VERSION << "\n"; }
