// The program's arguments: nothing for a game, --record, --replay and --ghost with a file each,
// --capture with a step and a file, --help, --version; anything else is a misuse that names what was wrong.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One command line and what must come of it. `record`, `replay` and `ghost` are compared only when
// `action` is Play, so the empty paths in the other rows state nothing. `ghost` stands last with a
// default so that rows without a ghost can leave it out.
struct ArgumentsCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores, or GoogleTest refuses the suite.
    std::string name;
    std::vector<std::string> arguments;  ///< after the program's name
    CommandLine::Action action;
    std::string record;
    std::string replay;
    std::string problem;  ///< part of the problem text; empty: there must be none
    std::string ghost = "";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `ArgumentsCase`. Without it a failure would show the case as raw bytes.
void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }

class Arguments : public testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, AreReadOrRejected) {
    const ArgumentsCase& c = GetParam();
    std::vector<const char*> argv = {"VORN_VK_Solution"};
    // Only pointers are stored; the strings belong to the test's parameter, which outlives the
    // call to the parser.
    for (const std::string& argument : c.arguments) {
        argv.push_back(argument.c_str());
    }
    // Unlike the `argv` of `main`, this one has no null pointer after its last entry, so the
    // parser has to stop by the count. For `--help` the count is 2, the program's name included.
    const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(line.action, c.action);
    if (c.action == CommandLine::Action::Play) {
        EXPECT_EQ(line.recordPath, c.record);
        EXPECT_EQ(line.replayPath, c.replay);
        EXPECT_EQ(line.ghostPath, c.ghost);
    }
    // An empty text is found in any string, so the search below would pass for a line that was
    // wrongly given a problem. Accepted lines therefore need the exact comparison.
    if (c.problem.empty()) {
        EXPECT_EQ(line.problem, "") << "an accepted line has no problem";
    } else {
        EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
    }
}

using Action = CommandLine::Action;

// After the action come the record path, the replay path and the problem, whatever the order on
// the command line: "Both" passes `--replay a --record b` and expects "b", then "a".
// "VersionAfterAFlight" and "VersionInPlaceOfAFile" differ in one word: after a complete option
// `--version` is an option itself, but where a file name is due it counts as a missing name.
INSTANTIATE_TEST_SUITE_P(
    Lines, Arguments,
    testing::Values(
        ArgumentsCase{"None", {}, Action::Play, "", "", ""},
        ArgumentsCase{"Record", {"--record", "flight.replay"}, Action::Play, "flight.replay", "", ""},
        ArgumentsCase{"Replay", {"--replay", "won.replay"}, Action::Play, "", "won.replay", ""},
        ArgumentsCase{"Both", {"--replay", "a", "--record", "b"}, Action::Play, "b", "a", ""},
        ArgumentsCase{"Ghost", {"--ghost", "friend.replay"}, Action::Play, "", "", "", "friend.replay"},
        ArgumentsCase{"AllThree", {"--ghost", "g", "--replay", "a", "--record", "b"}, Action::Play, "b", "a", "", "g"},
        ArgumentsCase{"GhostTwice", {"--ghost", "a", "--ghost", "b"}, Action::Misused, "", "", "--ghost is given twice"},
        ArgumentsCase{"Help", {"--help"}, Action::ShowHelp, "", "", ""},
        ArgumentsCase{"Version", {"--version"}, Action::ShowVersion, "", "", ""},
        ArgumentsCase{"VersionAfterAFlight", {"--replay", "a", "--version"}, Action::ShowVersion, "", "", ""},
        ArgumentsCase{"VersionInPlaceOfAFile", {"--replay", "--version"}, Action::Misused, "", "",
                      "--replay needs a file name"},
        ArgumentsCase{"UnknownOption", {"--fly"}, Action::Misused, "", "", "unknown argument \"--fly\""},
        ArgumentsCase{"StrayWord", {"won.replay"}, Action::Misused, "", "", "unknown argument \"won.replay\""},
        ArgumentsCase{"MissingFileName", {"--replay"}, Action::Misused, "", "", "--replay needs a file name"},
        ArgumentsCase{"EmptyFileName", {"--record", ""}, Action::Misused, "", "", "--record needs a file name"},
        ArgumentsCase{"OptionInPlaceOfAFile", {"--record", "--replay", "x"}, Action::Misused, "", "",
                      "--record needs a file name"},
        ArgumentsCase{"GivenTwice", {"--replay", "a", "--replay", "b"}, Action::Misused, "", "",
                      "--replay is given twice"}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

// --capture STEP FILE, any number of times, beside the other options.
struct CaptureCase {
    std::string name;
    std::vector<std::string> arguments;
    // In the order given on the command line, not sorted by step.
    std::vector<StepCapture> captures;  ///< when accepted
    std::string problem;                ///< part of the problem text; empty: accepted
};

// The same help for failure messages as for `ArgumentsCase`; the overload is chosen by the type of
// the case.
void PrintTo(const CaptureCase& c, std::ostream* os) { *os << c.name; }

class Captures : public testing::TestWithParam<CaptureCase> {};

TEST_P(Captures, AreReadInOrderOrRejected) {
    const CaptureCase& c = GetParam();
    std::vector<const char*> argv = {"VORN_VK_Solution"};
    for (const std::string& argument : c.arguments) {
        argv.push_back(argument.c_str());
    }
    const CommandLine line = parseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (c.problem.empty()) {
        EXPECT_EQ(line.action, Action::Play) << line.problem;
        // Comparing vectors compares the order too: step 900 given before step 1 has to stay in
        // front of it.
        EXPECT_EQ(line.captures, c.captures);
    } else {
        // `captures` is not looked at for a rejected line, so the empty lists in those rows make
        // no claim about what the parser leaves there.
        EXPECT_EQ(line.action, Action::Misused);
        EXPECT_NE(line.problem.find(c.problem), std::string::npos) << line.problem;
    }
}

// 18446744073709551615 is the largest 64-bit number and must come through whole; one more has to
// be rejected instead of wrapping round to 0. A single dash is no obstacle: "-x.png" is a file
// name and "-5" is read as a bad step, quoted in the problem. `--replay` in place of the file,
// though, means that the name is missing.
INSTANTIATE_TEST_SUITE_P(
    Lines, Captures,
    testing::Values(
        CaptureCase{"One", {"--capture", "120", "start.png"}, {{120, "start.png"}}, ""},
        CaptureCase{"SeveralInOrderWithAReplay",
                    {"--capture", "900", "b.png", "--replay", "won.replay", "--capture", "1", "a.png"},
                    {{900, "b.png"}, {1, "a.png"}}, ""},
        CaptureCase{"FileNameWithADash", {"--capture", "7", "-x.png"}, {{7, "-x.png"}}, ""},
        CaptureCase{"LargestStep", {"--capture", "18446744073709551615", "a.png"},
                    {{18446744073709551615ull, "a.png"}}, ""},
        CaptureCase{"StepZero", {"--capture", "0", "a.png"}, {}, "step number from 1"},
        CaptureCase{"NegativeStep", {"--capture", "-5", "a.png"}, {}, "step number from 1, not \"-5\""},
        CaptureCase{"StepWithAFraction", {"--capture", "1.5", "a.png"}, {}, "step number from 1"},
        CaptureCase{"StepBeyond64Bits", {"--capture", "18446744073709551616", "a.png"}, {}, "step number from 1"},
        CaptureCase{"FileNameInPlaceOfAStep", {"--capture", "a.png"}, {}, "step number from 1, not \"a.png\""},
        CaptureCase{"NothingAfter", {"--capture"}, {}, "--capture needs a step number and a file name"},
        CaptureCase{"NoFileName", {"--capture", "5"}, {}, "--capture needs a step number and a file name"},
        CaptureCase{"OptionInPlaceOfAFile", {"--capture", "5", "--replay", "a"}, {},
                    "--capture needs a step number and a file name"},
        CaptureCase{"EmptyFileName", {"--capture", "5", ""}, {}, "--capture needs a step number and a file name"}),
    [](const testing::TestParamInfo<CaptureCase>& info) { return info.param.name; });

// `rfind` with position 0 can match only at the very start, so a result of 0 means that the text
// begins with this line; what follows it is free to change.
TEST(Usage, NamesTheProgramAndBothOptions) {
    std::ostringstream text;
    printUsage(text, "./VORN_VK_Solution");
    EXPECT_EQ(text.str().rfind("usage: ./VORN_VK_Solution [--record FILE] [--replay FILE] [--ghost FILE] "
                               "[--capture STEP FILE]...\n",
                               0),
              0u);
    // The line break and the two spaces tie the match to an entry in the list of options, not to a
    // mention inside a sentence.
    EXPECT_NE(text.str().find("\n  --version "), std::string::npos);
}

TEST(Version, IsTheNameAndThreeNumbersOnOneLine) {
    std::ostringstream text;
    printVersion(text);
    // `regex_match` needs the whole text to fit, so a second line or a missing line break fails.
    // The numbers themselves are left open, and a new version needs no change here.
    EXPECT_TRUE(std::regex_match(text.str(), std::regex("VORN [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << text.str();
}

// After the game moves to its asset folder, the files named on the command line are still the ones
// meant where it was started.
TEST(RootedIn, RelativeFileNamesStartFromTheGivenFolder) {
    // `ghostPath` stays unset on purpose: the last check needs an empty path to remain empty,
    // since joined to the folder it would look like a file that was asked for.
    CommandLine line;
    line.recordPath = "flights/new.replay";
    line.replayPath = "/srv/flights/won.replay";
    // One relative and one absolute name, so that the list is shown to follow the same rule as the
    // single paths: the first gets the folder in front, the second stays as it is.
    line.captures = {{3, "shots/a.png"}, {4, "/tmp/b.png"}};
    const CommandLine rooted = rootedIn(line, "/home/pilot");
    EXPECT_EQ(rooted.captures, (std::vector<StepCapture>{{3, "/home/pilot/shots/a.png"}, {4, "/tmp/b.png"}}));
    EXPECT_EQ(rooted.recordPath, "/home/pilot/flights/new.replay");
    EXPECT_EQ(rooted.replayPath, "/srv/flights/won.replay");
    EXPECT_EQ(rooted.ghostPath, "");
}

}  // namespace
