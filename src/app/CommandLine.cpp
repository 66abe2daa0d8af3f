/*
 * Turns the program's arguments into a CommandLine value and prints the usage and version texts.
 * Parsing goes from left to right and ends at the first help or version request or the first
 * mistake; it prints nothing, but leaves the outcome in `action` and `problem` for the caller.
 * `rootedIn` is a separate pass over a parsed line that rewrites its relative paths.
 */
#include "app/CommandLine.h"

#include "app/Version.h"

#include <ctime>
#include <limits>
#include <utility>

namespace {
/// Whether `text` is a name and not a missing one: empty, or the next option.
bool isFileName(const char* text) { return text[0] != '\0' && std::string(text).rfind("--", 0) != 0; }

/// A step number: decimal digits only, from 1 up to what 64 bits hold.
bool readStep(const std::string& text, uint64_t* step) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits. Leading zeros count towards
    // that length, and signs and spaces are refused with the other non-digits.
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    uint64_t value = 0;
    for (const char digit : text) {
        const uint64_t figure = static_cast<uint64_t>(digit - '0');
        // Tested before multiplying, because unsigned arithmetic would wrap silently. After
        // 1844674407370955161 a figure of 5 still fits, as the limit is then that same number; a
        // figure of 6 lowers the limit by one and is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - figure) / 10) {
            return false;
        }
        value = value * 10 + figure;
    }
    *step = value;
    // Zero has already been stored in `*step` by now, so callers must go by the result and not by
    // the value.
    return value > 0;
}
}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    return parseCommandLine(argc, argv, utcDate(std::time(nullptr)));
}

CommandLine parseCommandLine(int argc, const char* const* argv, const CalendarDate& today) {
    CommandLine line;
    // Marks the line misused and returns a copy of it. Options read before the mistake stay filled
    // in, so `action` has to be looked at first.
    const auto misuse = [&line](std::string problem) {
        line.action = CommandLine::Action::Misused;
        line.problem = std::move(problem);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Arguments after this one are not looked at: `--help --bogus` shows the help, while
        // `--bogus --help` is a misuse.
        if (argument == "--help" || argument == "-h") {
            line.action = CommandLine::Action::ShowHelp;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::ShowVersion;
            return line;
        }
        if (argument == "--capture") {
            // The file name test serves for the step as well, so a following option is reported as
            // a missing value and not as a bad number.
            if (i + 1 >= argc || !isFileName(argv[i + 1])) {
                return misuse("--capture needs a step number and a file name");
            }
            StepCapture capture;
            if (!readStep(argv[i + 1], &capture.step)) {
                return misuse("--capture needs a step number from 1, not \"" + std::string(argv[i + 1]) + "\"");
            }
            if (i + 2 >= argc || !isFileName(argv[i + 2])) {
                return misuse("--capture needs a step number and a file name");
            }
            capture.path = argv[i + 2];
            line.captures.push_back(capture);
            // Skips the two values; the loop's own increment then moves past the option. With
            // `--capture` at 1, the step is at 2, the file at 3, and reading goes on at 4.
            i += 2;
            continue;
        }
        if (argument == "--course") {
            if (i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0) {
                return misuse("--course needs a course: a whole number from 1 to 9999, or daily");
            }
            if (line.course) {
                return misuse("--course is given twice");
            }
            CourseChoice choice;
            // An empty answer means the course was accepted. The index moves on inside the call,
            // so `argv[i]` in the message below is already the value and not the option.
            if (!readCourseChoice(argv[++i], today, choice).empty()) {
                return misuse("--course needs a whole number from 1 to 9999, or daily, not \"" + std::string(argv[i]) +
                              "\"");
            }
            line.course = choice;
            continue;
        }
        // The three file options differ only in the member they fill, so one pointer lets them
        // share the checks below. Null means that no known option matched.
        std::string* target = argument == "--record" ? &line.recordPath
                              : argument == "--replay" ? &line.replayPath
                              : argument == "--ghost"  ? &line.ghostPath
                                                       : nullptr;
        if (target == nullptr) {
            return misuse("unknown argument \"" + argument + "\"");
        }
        // A following option is a forgotten file name, not a file called "--something".
        if (i + 1 >= argc || !isFileName(argv[i + 1])) {
            return misuse(argument + " needs a file name");
        }
        // An empty path can stand for "not given yet" only because empty file names were refused
        // just above.
        if (!target->empty()) {
            return misuse(argument + " is given twice");
        }
        *target = argv[++i];
    }
    return line;
}

CommandLine rootedIn(CommandLine line, const std::filesystem::path& folder) {
    // The line was taken by value, so these pointers change the copy that is returned and the
    // caller's own stays as it was.
    for (std::string* path : {&line.recordPath, &line.replayPath, &line.ghostPath}) {
        // An empty path means the option was not given. Joining it to the folder would make it
        // look given.
        if (!path->empty() && std::filesystem::path(*path).is_relative()) {
            *path = (folder / *path).string();
        }
    }
    for (StepCapture& capture : line.captures) {
        // No test for empty here, as the parser never stores a capture without a file name.
        if (std::filesystem::path(capture.path).is_relative()) {
            capture.path = (folder / capture.path).string();
        }
    }
    return line;
}

void printUsage(std::ostream& out, const std::string& program) {
    // The second line is indented to start under the first bracket: "usage: " and the space after
    // the name make 8 characters, so a program called "vorn" gets 12 spaces.
    out << "usage: " << program << " [--record FILE] [--replay FILE] [--ghost FILE] [--capture STEP FILE]...\n"
        << std::string(8 + program.size(), ' ') << "[--course N|daily]\n"
        << "  (no arguments)   play the game\n"
        << "  --course N       fly course N (1 to 9999; 1 is the first); --course daily: the course of\n"
        << "                   today's UTC date, the same for everyone that day\n"
        << "  --record FILE    write the keys held at every physics step into FILE when the game ends\n"
        << "  --replay FILE    fly the ship from the keys in FILE, on its course (the movement keys are\n"
        << "                   ignored)\n"
        << "  --ghost FILE     race the ghost of the flight in FILE instead of your best flight, on its\n"
        << "                   course\n"
        << "  --capture STEP FILE\n"
        << "                   save the frame of physics step STEP (from 1) to FILE as PNG, drawn at\n"
        << "                   exactly that step; may be given several times\n"
        << "  --help           show this text\n"
        << "  --version        show the game's name and version\n"
        << "The game reads its assets/ folder from the working folder, else from the executable's\n"
        << "folder, else from ../share/vorn or ../share/games/vorn beside that folder. F12 saves the\n"
        << "window as a PNG in the working folder.\n";
}

void printVersion(std::ostream& out) { out << VORN_NAME << " " << VORN_VERSION << "\n"; }
