// Reading a replay file from disk: only a regular file of a bounded size is read; anything else at
// the name is refused at once with the reason, a pipe or a device never waited on or read without
// end. Each read runs in a child process stopped after a while, so that one that blocks fails.
#include "replay/ReplayFile.h"

#include "ChildProcess.h"
#include "KeyRunsText.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// Long enough for any read that does not wait; a read that does is ended after this.
constexpr unsigned kSecondsToRead = 10;
constexpr off_t kMiB = off_t{1} << 20;

/// What is at the name that is read.
enum class Found { Nothing, File, FileForTheFolder, Folder, Pipe, ZeroDevice, LinkToFile, FileNoOneMayRead };

struct ReadCase {
    std::string name;
    Found found;
    std::string content;  ///< of the file; a sparse tail of zero bytes up to `size` when that is larger
    off_t size;
    std::string expected;  ///< "<status>: <runs or reason>", "BadLine <n>: ..." for a bad line
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

/// The file of `c` in `dir`, made as the case says; the path to read.
std::string lay(const TempDir& dir, const ReadCase& c) {
    const std::string path = (dir.path / "flight.replay").string();
    switch (c.found) {
        case Found::Nothing: break;
        case Found::File:
        case Found::FileNoOneMayRead:
            dir.write("flight.replay", c.content);
            if (c.size > static_cast<off_t>(c.content.size()) && truncate(path.c_str(), c.size) != 0) {
                ADD_FAILURE() << "cannot make the file " << c.size << " bytes long";
            }
            if (c.found == Found::FileNoOneMayRead) {
                fs::permissions(path, fs::perms::none);
            }
            break;
        case Found::FileForTheFolder: dir.write("flight.replay", c.content); return path + "/inside.replay";
        case Found::Folder: fs::create_directory(path); break;
        case Found::Pipe:
            if (mkfifo(path.c_str(), 0600) != 0) {
                ADD_FAILURE() << "cannot make the pipe";
            }
            break;
        case Found::ZeroDevice: return "/dev/zero";
        case Found::LinkToFile:
            dir.write("elsewhere.replay", c.content);
            fs::create_symlink("elsewhere.replay", path);
            break;
    }
    return path;
}

std::string described(const ReplayFileRead& read) {
    switch (read.status) {
        case ReplayFileStatus::Read: return "Read: " + summary(read.runs);
        case ReplayFileStatus::Missing: return "Missing: " + read.reason;
        case ReplayFileStatus::Unreadable: return "Unreadable: " + read.reason;
        case ReplayFileStatus::BadLine: return "BadLine " + std::to_string(read.line) + ": " + read.reason;
    }
    return "no status";
}

class ReplayFileReading : public testing::TestWithParam<ReadCase> {};

TEST_P(ReplayFileReading, ReadsOnlyABoundedRegularFileAndNeverWaits) {
    const ReadCase& c = GetParam();
    TempDir dir;
    const std::string path = lay(dir, c);
    const std::optional<std::string> read = returnedWithin(kSecondsToRead, [&] {
        if (c.found == Found::FileNoOneMayRead) {
            dropRootPrivileges();  // root would read it all the same
        }
        return described(readReplayFile(path));
    });
    ASSERT_TRUE(read.has_value()) << "the read did not return within " << kSecondsToRead << " s";
    EXPECT_EQ(*read, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    ReplayFile, ReplayFileReading,
    testing::Values(
        ReadCase{"RegularFile", Found::File, "vorn-replay 1\n120 W\n30 WB\n600 -\n", 0, "Read: 120 W, 30 WB, 600 -"},
        ReadCase{"LinkToAFile", Found::LinkToFile, "vorn-replay 1\n5 W\n", 0, "Read: 5 W"},
        ReadCase{"BadLine", Found::File, "vorn-replay 1\n3 W\n2 Z\n", 0,
                 "BadLine 3: unknown key letter 'Z' (the keys are W S A D Q E B, or - for none)"},
        ReadCase{"Missing", Found::Nothing, "", 0, "Missing: No such file or directory"},
        ReadCase{"FileWhereAFolderShouldBe", Found::FileForTheFolder, "vorn-replay 1\n", 0,
                 "Unreadable: Not a directory"},
        ReadCase{"Folder", Found::Folder, "", 0, "Unreadable: Is a directory"},
        ReadCase{"Pipe", Found::Pipe, "", 0, "Unreadable: it is not a regular file"},
        ReadCase{"CharacterDevice", Found::ZeroDevice, "", 0, "Unreadable: it is not a regular file"},
        ReadCase{"NotReadable", Found::FileNoOneMayRead, "vorn-replay 1\n5 W\n", 0, "Unreadable: Permission denied"},
        // A comment runs on through the zero bytes to the end.
        ReadCase{"JustAt64MiB", Found::File, "vorn-replay 1\n5 W\n#", 64 * kMiB, "Read: 5 W"},
        ReadCase{"OneByteOver64MiB", Found::File, "vorn-replay 1\n5 W\n#", 64 * kMiB + 1,
                 "Unreadable: it is larger than any flight (over 64 MiB)"}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

struct LoadCase {
    std::string name;
    Found found;
    std::string error;  ///< "{path}" stands for the path read
};

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class ReplayFileLoading : public testing::TestWithParam<LoadCase> {};

TEST_P(ReplayFileLoading, RefusesWhatIsNoFileAtOnceWithOneErrorLine) {
    const LoadCase& c = GetParam();
    TempDir dir;
    const std::string path = lay(dir, ReadCase{c.name, c.found, "", 0, ""});
    const std::optional<std::string> printed = returnedWithin(kSecondsToRead, [&] {
        testing::internal::CaptureStdout();
        const bool loaded = loadReplayFile(path).has_value();
        return testing::internal::GetCapturedStdout() + (loaded ? "loaded" : "");
    });
    ASSERT_TRUE(printed.has_value()) << "loading did not return within " << kSecondsToRead << " s";
    std::string expected = c.error;
    expected.replace(expected.find("{path}"), 6, path);
    EXPECT_EQ(*printed, expected);
}

INSTANTIATE_TEST_SUITE_P(
    ReplayFile, ReplayFileLoading,
    testing::Values(
        LoadCase{"Pipe", Found::Pipe, "ERROR: cannot read the replay file \"{path}\": it is not a regular file\n"},
        LoadCase{"CharacterDevice", Found::ZeroDevice,
                 "ERROR: cannot read the replay file \"{path}\": it is not a regular file\n"}),
    [](const testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// Opening a pipe wakes a writer waiting for a reader, and opening a device can do something by
// itself: what is refused is looked at, never opened.
TEST(ReplayFileReading, NeverOpensAPipe) {
    TempDir dir;
    const std::string path = (dir.path / "flight.replay").string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);

    const std::optional<std::string> found =
        returnedWithin(kSecondsToRead, [&] { return described(readReplayFile(path)); });
    EXPECT_EQ(found, std::optional<std::string>("Unreadable: it is not a regular file"));
    alignas(inotify_event) char events[4096];
    const ssize_t n = read(watch, events, sizeof events);
    const int error = errno;
    close(watch);
    EXPECT_EQ(n, -1) << "the pipe was opened";
    EXPECT_EQ(error, EAGAIN);
}

}  // namespace
