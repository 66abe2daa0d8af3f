// The best flight between games: where it is kept, how it is read at start (a damaged file warned
// about and left alone), when a flight beats it, and how it is saved (whole or not at all, a damaged
// one kept aside, every failure one warning line with the old best intact).
#include "race/BestFlight.h"

#include "ChildProcess.h"
#include "KeyRunsText.h"
#include "ScopedEnvironment.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// `text` with every "{path}" replaced by `path`.
std::string withPath(std::string text, const std::string& path) {
    // The search resumes behind the inserted path, so a path that itself held "{path}" could not
    // make the loop run forever. The 6 is the length of "{path}".
    for (size_t at = text.find("{path}"); at != std::string::npos; at = text.find("{path}", at + path.size())) {
        text.replace(at, 6, path);
    }
    return text;
}

// The same flight twice, as runs and as the file that a save without comments writes for it. The
// two must change together: a run is its step count and its keys, and a run without keys is
// written as "-".
const KeyRuns kFlight = {{120, keysOf("W")}, {30, keysOf("WB")}, {600, MovementKeys{}}};
const std::string kFlightText = "vorn-replay 1\n120 W\n30 WB\n600 -\n";

// HOME stays set through both checks, so the first one also shows that XDG_DATA_HOME wins over it.
// The inner scope ends before the variable is overridden again; with no value there, the path
// falls back to .local/share under HOME.
TEST(BestFlightPaths, AreReadFromTheEnvironment) {
    ScopedEnvironment home("HOME", "/home/pilot");
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(bestFlightPath(), "/data/vorn/best.replay");
    }
    ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(bestFlightPath(), "/home/pilot/.local/share/vorn/best.replay");
}

/// What is at the best flight's name when the game starts.
enum class Found { Nothing, File, Folder, Pipe };

// One row of the reading test. The content is written for Found::File and ignored otherwise; runs
// is the summary() text, empty when nothing could be read.
struct ReadCase {
    std::string name;
    Found found;
    std::string content;  ///< of the file
    BestFlightStatus status;
    std::string runs;
    std::string output;  ///< "{path}" stands for the file's path
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class BestFlightReading : public testing::TestWithParam<ReadCase> {};

TEST_P(BestFlightReading, WarnsOnceAboutADamagedFileAndLeavesItAlone) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const std::string path = (dir.path / "best.replay").string();
    // The obstacle is made by the test itself, so that the snapshot taken after it holds exactly
    // what the reader meets.
    switch (c.found) {
        case Found::Nothing: break;
        case Found::File: dir.write("best.replay", c.content); break;
        case Found::Folder: fs::create_directory(path); break;
        // A plain blocking open of a pipe for reading waits until someone opens it for writing.
        // Nobody does here, so a reader that opened it that way would hang the test instead of
        // failing it.
        case Found::Pipe: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    }
    const auto before = folderContents(dir.path);

    std::ostringstream out;
    const BestFlightRead read = readBestFlight(path, out);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(summary(read.runs), c.runs);
    EXPECT_EQ(out.str(), withPath(c.output, path));
    EXPECT_EQ(folderContents(dir.path), before) << "reading changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    BestFlight, BestFlightReading,
    testing::Values(
        ReadCase{"Missing", Found::Nothing, "", BestFlightStatus::Missing, "", ""},
        ReadCase{"Good", Found::File, "vorn-replay 1\n# course time 0:11.02\n120 W\n30 WB\n600 -\n",
                 BestFlightStatus::Read, "120 W, 30 WB, 600 -", ""},
        ReadCase{"BadLine", Found::File, "vorn-replay 1\n# course time 0:11.02\n120 W\n30 WZ\n",
                 BestFlightStatus::Damaged, "",
                 "WARNING: best flight \"{path}\", line 4: unknown key letter 'Z' (the keys are W S A D Q E B, or - for "
                 "none)\n"},
        ReadCase{"Empty", Found::File, "", BestFlightStatus::Damaged, "",
                 "WARNING: best flight \"{path}\", line 1: the file is empty; a replay starts with the line "
                 "\"vorn-replay 1\"\n"},
        ReadCase{"Folder", Found::Folder, "", BestFlightStatus::Damaged, "",
                 "WARNING: cannot read the best flight \"{path}\": Is a directory\n"},
        ReadCase{"Pipe", Found::Pipe, "", BestFlightStatus::Damaged, "",
                 "WARNING: cannot read the best flight \"{path}\": it is not a regular file\n"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

// One row of the comparison test; std::nullopt for bestSteps means that there is no best to beat.
struct TimeCase {
    std::string name;
    uint64_t courseSteps;
    std::optional<uint64_t> bestSteps;
    bool beats;
};

void PrintTo(const TimeCase& c, std::ostream* os) { *os << c.name; }

class BestTimes : public testing::TestWithParam<TimeCase> {};

TEST_P(BestTimes, AreBeatenOnlyByStrictlyFasterFlights) {
    EXPECT_EQ(beatsBest(GetParam().courseSteps, GetParam().bestSteps), GetParam().beats);
}

// Fewer steps are a faster flight: 660 beats 661, while an equal 661 does not, so a tie keeps the
// older best. The last row passes counts that need more than 32 bits.
INSTANTIATE_TEST_SUITE_P(BestFlight, BestTimes,
                         testing::Values(TimeCase{"NoBestYet", 661, std::nullopt, true},
                                         TimeCase{"FasterByAStep", 660, 661, true},
                                         TimeCase{"Equal", 661, 661, false}, TimeCase{"SlowerByAStep", 662, 661, false},
                                         TimeCase{"BeyondThirtyTwoBits", 0x100000000, 0x100000001, true}),
                         [](const testing::TestParamInfo<TimeCase>& info) { return info.param.name; });

TEST(BestFlightSaving, MakesTheMissingFoldersPrivateAndReadsBack) {
    TempDir dir;
    const std::string path = (dir.path / "data" / "vorn" / "best.replay").string();
    // With the mask 022, folders made with the usual mode 0777 would end up as 0755. Fixing the
    // mask makes the 0700 expected below a result of the save, not of the user's own settings.
    const mode_t mask = umask(022);
    std::ostringstream out;
    const bool saved =
        saveBestFlight(path, kFlight, {"course time 0:11.02", "saved 2026-12-14 18:02 UTC"}, false, out);
    // The mask belongs to the whole process. It is put back before ASSERT_TRUE, which returns from
    // the test on failure and would leave the changed mask to later tests.
    umask(mask);
    ASSERT_TRUE(saved);
    EXPECT_EQ(out.str(), "");
    // Comparing the whole tree, not just the new file, also shows that no temporary file is left
    // behind.
    EXPECT_EQ(folderContents(dir.path),
              (std::map<std::string, std::string>{
                  {"data", "folder"},
                  {"data/vorn", "folder"},
                  {"data/vorn/best.replay",
                   "file: vorn-replay 1\n# course time 0:11.02\n# saved 2026-12-14 18:02 UTC\n120 W\n30 WB\n600 -\n"}}));
    for (const char* folder : {"data", "data/vorn"}) {
        struct stat info {};
        ASSERT_EQ(stat((dir.path / folder).c_str(), &info), 0);
        // st_mode also holds the file type, so 0777 cuts out the permission bits. 0700 leaves
        // group and others no access.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }

    const BestFlightRead read = readBestFlight(path, out);
    EXPECT_EQ(read.status, BestFlightStatus::Read);
    EXPECT_EQ(summary(read.runs), "120 W, 30 WB, 600 -");
}

TEST(BestFlightSaving, KeepsLineBreaksOfCommentsInsideTheirLine) {
    TempDir dir;
    const std::string path = (dir.path / "best.replay").string();
    std::ostringstream out;
    // Written as it is, the break in "two\nlines" would put "lines" on a line of its own without
    // the leading #, where a run is expected. Each break becomes one space, and reading the file
    // back shows that it still parses.
    ASSERT_TRUE(saveBestFlight(path, {{5, keysOf("W")}}, {"two\nlines", "carriage\rreturn"}, false, out));
    EXPECT_EQ(fileContent(path), "vorn-replay 1\n# two lines\n# carriage return\n5 W\n");
    EXPECT_EQ(readBestFlight(path, out).status, BestFlightStatus::Read);
    EXPECT_EQ(out.str(), "");
}

// The link's target is relative, so it resolves beside the link. A save that wrote through the
// link would change elsewhere.replay; the old text there and the new flight at best.replay show
// that the name itself was replaced.
TEST(BestFlightSaving, ReplacesALinkAtItsNameAndNotTheLinkedFile) {
    TempDir dir;
    dir.write("elsewhere.replay", "not the game's");
    fs::create_symlink("elsewhere.replay", dir.path / "best.replay");
    std::ostringstream out;
    ASSERT_TRUE(saveBestFlight((dir.path / "best.replay").string(), kFlight, {}, false, out));
    EXPECT_EQ(folderContents(dir.path),
              (std::map<std::string, std::string>{{"elsewhere.replay", "file: not the game's"},
                                                  {"best.replay", "file: " + kFlightText}}));
}

// The first damaged file goes to ".bad". That name is taken when the second save comes, so the
// next one goes to ".bad.2"; there is no ".bad.1". Neither earlier copy is overwritten.
TEST(BestFlightSaving, KeepsADamagedBestAsideUnderAFreeName) {
    TempDir dir;
    const std::string path = dir.write("best.replay", "damaged once");
    std::ostringstream out;
    ASSERT_TRUE(saveBestFlight(path, kFlight, {}, true, out));
    dir.write("best.replay", "damaged twice");
    ASSERT_TRUE(saveBestFlight(path, kFlight, {}, true, out));
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(folderContents(dir.path), (std::map<std::string, std::string>{{"best.replay", "file: " + kFlightText},
                                                                            {"best.replay.bad", "file: damaged once"},
                                                                            {"best.replay.bad.2", "file: damaged twice"}}));
}

// The damaged file may vanish between reading and saving. Asking to keep it aside is then no
// failure, and no ".bad" file appears.
TEST(BestFlightSaving, WithADamagedBestThatIsGoneJustSaves) {
    TempDir dir;
    std::ostringstream out;
    ASSERT_TRUE(saveBestFlight((dir.path / "best.replay").string(), kFlight, {}, true, out));
    EXPECT_EQ(folderContents(dir.path), (std::map<std::string, std::string>{{"best.replay", "file: " + kFlightText}}));
}

/// What stands in the way of a save.
enum class Obstacle { FileForTheFolder, FolderAtTheName, AllAsideNamesTaken, DamagedFolderAtTheName };

// One row of the failure test. The path is joined to the test's folder, and keepDamagedAside is
// handed to saveBestFlight as it stands.
struct FailureCase {
    std::string name;
    Obstacle obstacle;
    std::string path;  ///< inside the test's folder
    bool keepDamagedAside;
    std::string warning;  ///< "{path}" stands for the folder's path
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class BestFlightSavingFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(BestFlightSavingFailures, WarnOnceAndChangeNothing) {
    const FailureCase& c = GetParam();
    TempDir dir;
    switch (c.obstacle) {
        case Obstacle::FileForTheFolder: dir.write("data", "a file"); break;
        // Both cases build the same folder and differ in keepDamagedAside, which decides the step
        // that fails. The entry inside keeps the folder from being empty, so it cannot be removed
        // or replaced like an empty one.
        case Obstacle::FolderAtTheName:
        case Obstacle::DamagedFolderAtTheName: fs::create_directories(dir.path / "best.replay" / "inside"); break;
        case Obstacle::AllAsideNamesTaken:
            dir.write("best.replay", "damaged");
            dir.write("best.replay.bad", "kept");
            // Together with ".bad" these are nine names, ".bad.2" to ".bad.9" included. Their
            // contents differ, so overwriting one of them would show in the comparison with the
            // snapshot.
            for (int n = 2; n <= 9; ++n) {
                dir.write("best.replay.bad." + std::to_string(n), "kept " + std::to_string(n));
            }
            break;
    }
    const auto before = folderContents(dir.path);

    std::ostringstream out;
    EXPECT_FALSE(saveBestFlight((dir.path / c.path).string(), kFlight, {"course time 0:11.02"}, c.keepDamagedAside, out));
    EXPECT_EQ(out.str(), withPath(c.warning, dir.path.string()));
    EXPECT_EQ(folderContents(dir.path), before);
}

// The ends of the first three warnings are the system's own error texts. In the first row the path
// needs data/vorn, but the warning names data, the first part that is in the way.
INSTANTIATE_TEST_SUITE_P(
    BestFlight, BestFlightSavingFailures,
    testing::Values(
        FailureCase{"FileWhereTheFolderShouldBe", Obstacle::FileForTheFolder, "data/vorn/best.replay", false,
                    "WARNING: cannot save the best flight \"{path}/data/vorn/best.replay\": cannot make the folder "
                    "\"{path}/data\": Not a directory\n"},
        FailureCase{"FolderAtTheName", Obstacle::FolderAtTheName, "best.replay", false,
                    "WARNING: cannot save the best flight \"{path}/best.replay\": Is a directory\n"},
        FailureCase{"DamagedFolderCannotBeKeptAside", Obstacle::DamagedFolderAtTheName, "best.replay", true,
                    "WARNING: cannot save the best flight \"{path}/best.replay\": the damaged file there cannot be "
                    "kept aside as \"{path}/best.replay.bad\": Operation not permitted\n"},
        FailureCase{"AllAsideNamesTaken", Obstacle::AllAsideNamesTaken, "best.replay", true,
                    "WARNING: cannot save the best flight \"{path}/best.replay\": the damaged file there cannot be "
                    "kept aside: \"{path}/best.replay.bad\" to \"{path}/best.replay.bad.9\" are all taken\n"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(BestFlightSaving, InAReadOnlyFolderWarnsAndKeepsTheOldBest) {
    TempDir dir;
    const std::string path = dir.write("vorn/best.replay", "vorn-replay 1\n5 W\n");
    // The folder belongs to the user who saves, so that only its mode stands in the way: read-only.
    const auto readAndEnter = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // The outer folder must stay open to others for reading and entering, or the unprivileged user
    // could not reach vorn at all and the save would fail for the wrong reason.
    fs::permissions(dir.path, readAndEnter | fs::perms::owner_write);
    giveToUnprivilegedUser(dir.path / "vorn");
    giveToUnprivilegedUser(path);
    // The write permission goes last, after the old best has been written into the folder.
    fs::permissions(dir.path / "vorn", readAndEnter);
    const auto before = folderContents(dir.path);
    const std::string warning =
        "WARNING: cannot save the best flight \"" + path + "\": Permission denied\n";
    // Root ignores folder modes, and privileges once dropped are not regained, so the save runs in
    // a child process. Failed expectations there would not reach the parent; the exit code reports
    // instead: 0 for the expected outcome, 1 for another, 2 for an unreachable old best. The
    // warning goes to stderr, where EXPECT_EXIT looks for its pattern.
    EXPECT_EXIT(
        {
            dropRootPrivileges();
            if (fileContent(path) != "vorn-replay 1\n5 W\n") {
                _exit(2);  // the old best must be reachable: only the folder's mode may stand in the way
            }
            std::ostringstream out;
            const bool saved = saveBestFlight(path, kFlight, {}, false, out);
            fputs(out.str().c_str(), stderr);
            _exit(!saved && out.str() == warning && folderContents(dir.path) == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "Permission denied");
    // Deleting a folder's entries needs write permission on that folder, so it is given back
    // before the temporary folder goes out of scope.
    fs::permissions(dir.path / "vorn", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(folderContents(dir.path), before);
}

TEST(BestFlightSaving, ThatFailsAfterKeepingADamagedBestAsideLeavesItWhereItWas) {
    TempDir dir;
    const std::string path = dir.write("best.replay", "damaged");
    // The snapshot holds the damaged file alone. To match it, a failed save must leave neither an
    // aside name nor a partly written file.
    const auto before = folderContents(dir.path);
    KeyRuns longFlight;
    // Each run takes a line of four bytes such as "1 W", so 2000 of them make 8000 bytes, well
    // over the 4096 allowed below. Neighbouring runs use different keys, so they stay distinct
    // runs. The limit is set in the child and does not touch the parent.
    for (int run = 0; run < 2000; ++run) {
        longFlight.push_back({1, keysOf(run % 2 == 0 ? "W" : "S")});
    }
    // The aside name is made, then writing the new best (8 kB) runs out of space.
    EXPECT_EXIT(
        {
            limitFileSize(4096);
            std::ostringstream out;
            const bool saved = saveBestFlight(path, longFlight, {}, true, out);
            fputs(out.str().c_str(), stderr);
            _exit(!saved && folderContents(dir.path) == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "File too large");
    EXPECT_EQ(folderContents(dir.path), before);
}

}  // namespace
