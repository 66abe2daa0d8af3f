// Replays: the text format read line by line (every bad line named by its number), written back,
// recorded step by step and played back step by step; and the files on disk, written whole or
// not at all.
#include "replay/Replay.h"
#include "replay/ReplayFile.h"

#include "KeyRunsText.h"
#include "ReplayCases.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// `runs` is the form summary() gives: each run as its count and letters, joined by ", ", and an
// empty string when the text holds no runs.
struct GoodCase {
    std::string name;
    std::string text;
    std::string runs;
};

// GoogleTest finds this by the argument's namespace and prints the case name instead of the
// struct's raw bytes when a test fails, so it has to stay in the same namespace as the type.
void PrintTo(const GoodCase& c, std::ostream* os) { *os << c.name; }

class GoodReplays : public testing::TestWithParam<GoodCase> {};

TEST_P(GoodReplays, AreRead) {
    // A parse that fails ends the test here with its line and reason; the runs are compared only
    // for a text that was accepted.
    const ReplayParse parsed = parse(GetParam().text);
    ASSERT_TRUE(parsed.ok()) << "line " << parsed.errorLine << ": " << parsed.error;
    EXPECT_EQ(summary(parsed.runs), GetParam().runs);
}

// The cases mark what the reader must tolerate. Letters may come in any order, but the runs are
// compared in the written one, so BEQDASW is expected as WSADQEB. 4294967295 is 2^32 - 1, the
// largest count a 32-bit unsigned number holds. In the byte order mark the escape \xBF ends only
// because 'v' is no hex digit; a letter from a to f straight after it would be taken into the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Files, GoodReplays,
    testing::Values(
        GoodCase{"TheExample", "vorn-replay 1\n120 W\n30 WB\n600 -\n", "120 W, 30 WB, 600 -"},
        GoodCase{"HeaderOnly", "vorn-replay 1\n", ""},
        GoodCase{"NoLineEndAtTheEnd", "vorn-replay 1\n5 D", "5 D"},
        GoodCase{"CommentsAndBlankLines", "vorn-replay 1\n# start\n\n  # indented\n \t\n7 A\n", "7 A"},
        GoodCase{"LettersInAnyOrder", "vorn-replay 1\n3 BEQDASW\n", "3 WSADQEB"},
        GoodCase{"WindowsLineEndsAndSpacing", "vorn-replay 1\r\n  4 \t S  \r\n", "4 S"},
        GoodCase{"AByteOrderMark", "\xEF\xBB\xBFvorn-replay 1\n1 -\n", "1 -"},
        GoodCase{"LeadingZeros", "vorn-replay 1\n007 E\n", "7 E"},
        GoodCase{"TheLargestCount", "vorn-replay 1\n4294967295 Q\n", "4294967295 Q"}),
    [](const testing::TestParamInfo<GoodCase>& info) { return info.param.name; });

class BadReplays : public testing::TestWithParam<BadCase> {};

TEST_P(BadReplays, NameTheirFirstBadLine) { expectRefused(GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Files, BadReplays,
    testing::Values(BadCase{"Empty", "", 1, "empty"},
                    BadCase{"NoHeader", "120 W\n", 1, "vorn-replay 1"},
                    BadCase{"CommentBeforeTheHeader", "# hello\nvorn-replay 1\n", 1, "vorn-replay 1"},
                    BadCase{"AnotherVersion", "vorn-replay 3\n1 W\n", 1, "version \"3\""},
                    BadCase{"ZeroCount", "vorn-replay 1\n1 W\n0 W\n", 3, "at least 1"},
                    BadCase{"NegativeCount", "vorn-replay 1\n-5 W\n", 2, "not a positive decimal"},
                    BadCase{"PlusSign", "vorn-replay 1\n+5 W\n", 2, "not a positive decimal"},
                    BadCase{"NonNumericCount", "vorn-replay 1\nten W\n", 2, "not a positive decimal"},
                    BadCase{"FractionalCount", "vorn-replay 1\n1.5 W\n", 2, "not a positive decimal"},
                    BadCase{"CountThatOverflows", "vorn-replay 1\n4294967296 W\n", 2, "too large"},
                    BadCase{"HugeCount", "vorn-replay 1\n99999999999999999999999 W\n", 2, "too large"},
                    BadCase{"MissingKeys", "vorn-replay 1\n12\n", 2, "missing"},
                    BadCase{"UnknownLetter", "vorn-replay 1\n12 WX\n", 2, "unknown key letter 'X'"},
                    BadCase{"LowerCaseLetter", "vorn-replay 1\n12 w\n", 2, "unknown key letter 'w'"},
                    BadCase{"DashWithLetters", "vorn-replay 1\n12 -W\n", 2, "unknown key letter '-'"},
                    BadCase{"RepeatedLetter", "vorn-replay 1\n\n# x\n12 WAW\n", 4, "'W' appears twice"},
                    BadCase{"TrailingGarbage", "vorn-replay 1\n12 W junk\n", 2, "unexpected text after the keys: \"junk\""},
                    BadCase{"TrailingComment", "vorn-replay 1\n12 W # thrust\n", 2, "unexpected text"}),
    [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(KeyLetters, FollowTheWrittenOrderAndADashForNone) {
    EXPECT_EQ(keyLetters(MovementKeys{}), "-");
    // The letters go in out of order and come out in the fixed one, so a set of keys has one
    // spelling however it was put together.
    EXPECT_EQ(keyLetters(keysOf("BEQDASW")), "WSADQEB");
    EXPECT_EQ(keyLetters(keysOf("B")), "B");
}

TEST(KeyRecording, RoundTripsAScriptedFlightStepForStep) {
    // A scripted flight with runs of one step, runs that repeat after a change, and no keys.
    std::vector<MovementKeys> script;
    // Appends one entry per step, not per run, so that the recorder has to find the runs itself.
    const auto hold = [&script](int steps, const std::string& letters) {
        script.insert(script.end(), static_cast<size_t>(steps), keysOf(letters));
    };
    hold(90, "W");
    hold(1, "WQ");
    hold(30, "WB");
    hold(1, "-");
    hold(45, "ADS");
    // Two separate holds of the same key side by side: the recorder must join them, so the eight
    // holds become seven runs, with "2 E" for these two.
    hold(1, "E");
    hold(1, "E");
    hold(600, "-");

    KeyRecorder recorder;
    for (const MovementKeys& keys : script) {
        recorder.add(keys);
    }
    // 90 + 1 + 30 + 1 + 45 + 1 + 1 + 600 = 769 steps; joining equal steps into runs must not lose
    // any from this total.
    EXPECT_EQ(recorder.steps(), script.size());
    EXPECT_EQ(summary(recorder.runs()), "90 W, 1 WQ, 30 WB, 1 -, 45 SAD, 2 E, 600 -");

    // Playback gets the runs parsed from the written text, not the recorder's own, so writer and
    // reader must agree for the steps below to match.
    std::ostringstream file;
    writeReplay(file, recorder.runs());
    const ReplayParse parsed = parse(file.str());
    ASSERT_TRUE(parsed.ok()) << parsed.error;

    KeyPlayback playback(parsed.runs);
    // finished() is asked before each next(), so it must stay false until the last step has been
    // handed out. The assertions stop at the first step that differs instead of reporting every
    // later one too.
    for (size_t step = 0; step < script.size(); ++step) {
        ASSERT_FALSE(playback.finished()) << "step " << step;
        ASSERT_EQ(playback.next(), script[step]) << "step " << step;
    }
    EXPECT_TRUE(playback.finished());
    // Calling next() past the end is allowed and must give empty keys, not repeat the last run.
    EXPECT_EQ(playback.next(), MovementKeys{}) << "after the end no key is held";
}

TEST(ReplayFiles, AreReadAndCheckedWithTheirNameAndLine) {
    TempDir dir;
    const std::string good = dir.write("good.replay", "vorn-replay 1\n3 W\n");
    const auto runs = loadReplayFile(good);
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(summary(*runs), "3 W");

    const std::string bad = dir.write("bad.replay", "vorn-replay 1\n3 W\n2 Z\n");
    // The error line goes to standard output. GoogleTest allows one capture of a stream at a time,
    // so each one is ended by GetCapturedStdout() before the next begins.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadReplayFile(bad).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: replay file \"" + bad + "\", line 3: unknown key letter 'Z' (the keys are W S A D Q E B, or - "
              "for none)\n");

    const std::string missing = (dir.path / "missing.replay").string();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadReplayFile(missing).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: cannot read the replay file \"" + missing + "\": No such file or directory\n");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(loadReplayFile(dir.path.string()).has_value()) << "a folder is no replay";
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "ERROR: cannot read the replay file \"" + dir.path.string() + "\": Is a directory\n");
}

TEST(ReplayFiles, ReplaceAnOldFileWholeAndLeaveNoTemporaryBehind) {
    TempDir dir;
    const std::string path = dir.write("flight.replay", "old content");
    ASSERT_TRUE(canSaveReplayFile(path));
    EXPECT_EQ(fileContent(path), "old content") << "the check changes nothing";

    const KeyRuns runs = {{120, keysOf("W")}, {30, keysOf("WB")}, {600, MovementKeys{}}};
    ASSERT_TRUE(saveReplayFile(path, runs));
    EXPECT_EQ(fileContent(path), "vorn-replay 1\n120 W\n30 WB\n600 -\n");
    // Counts the folder's entries; the iterator leaves out "." and "..", so 1 means the replay
    // alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), std::filesystem::directory_iterator()), 1)
        << "only the replay itself is left in the folder";
}

// A replaced file is a new one: an ordinary file for the umask, whatever mode the old one had.
TEST(ReplayFiles, AreSavedAsOrdinaryFilesForTheUmask) {
    struct ModeCase {
        mode_t creationMask;
        unsigned oldMode;
        unsigned savedMode;
    };
    // The saved mode is 0666 without the mask's bits: 022 gives 0644, 077 gives 0600. Each old
    // mode differs from the result expected, so a save that kept the old file's mode would fail in
    // both cases.
    const ModeCase cases[] = {{022, 0600, 0644}, {077, 0644, 0600}};
    for (const ModeCase& c : cases) {
        TempDir dir;
        const std::string path = dir.write("flight.replay", "old content");
        fs::permissions(path, fs::perms(c.oldMode));
        // The umask belongs to the whole process. It is changed only around the save and put back
        // before the assertion, which could leave the test early and pass the mask on to later
        // tests.
        const mode_t mask = umask(c.creationMask);
        const bool saved = saveReplayFile(path, {{1, keysOf("W")}});
        umask(mask);
        ASSERT_TRUE(saved);
        const auto mode = static_cast<unsigned>(fs::status(path).permissions());
        EXPECT_EQ(mode, c.savedMode) << std::oct << "0" << mode << " under the umask 0" << c.creationMask;
    }
}

// The temporary is written, then the rename fails: a folder has the replay's name.
TEST(ReplayFiles, OverAFolderFailWithOneErrorLineAndChangeNothing) {
    TempDir dir;
    const std::string path = (dir.path / "flight.replay").string();
    // Puts a file inside a folder named flight.replay, so the name to be saved to is taken by a
    // folder that is not empty.
    dir.write("flight.replay/inside", "kept");
    const auto before = folderContents(dir.path);

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const bool saved = saveReplayFile(path, {{1, keysOf("W")}});
    // Both captures end before the first check, so that a failure message from GoogleTest is shown
    // and does not land in the captured text.
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(saved);
    EXPECT_EQ(output, "ERROR: cannot write the replay file \"" + path + "\": Is a directory\n");
    EXPECT_EQ(errors, "");
    EXPECT_EQ(folderContents(dir.path), before) << "the folder untouched and no temporary left beside it";
}

TEST(ReplayFiles, InAFolderThatDoesNotExistFailWithAnErrorLine) {
    TempDir dir;
    const std::string path = (dir.path / "no such folder" / "flight.replay").string();
    // One capture covers both calls, so the error line is searched for in the output instead of
    // compared with the whole of it.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(canSaveReplayFile(path));
    // Saving is tried even though the check has just refused the path: it must fail by itself,
    // without relying on the caller to have asked first.
    EXPECT_FALSE(saveReplayFile(path, {{1, keysOf("W")}}));
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("ERROR: cannot write the replay file \"" + path + "\": No such file or directory"),
              std::string::npos)
        << output;
}

}  // namespace
