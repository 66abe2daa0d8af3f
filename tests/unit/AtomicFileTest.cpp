// Whole-file writing: a new file is made only under a free name, never through a symbolic link or
// into a file left there, and a replaced file holds its old content or the new one, nothing between.
#include "core/AtomicFile.h"

#include "ChildProcess.h"
#include "TempFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// What a name holds before a file is made or written there.
enum class Left { Nothing, File, LinkToFile, DanglingLink, Folder };

/// Leaves `what` at `name` in `dir`; links point to "elsewhere" in the same folder, a file holds
/// "left there".
void leave(const TempDir& dir, const std::string& name, Left what) {
    // Link targets are relative, so they resolve inside `dir`. The dangling link differs from the
    // other only in that "elsewhere" is not made, so a write that followed it would show up as a
    // new file.
    switch (what) {
        case Left::Nothing: break;
        case Left::File: dir.write(name, "left there"); break;
        case Left::LinkToFile:
            dir.write("elsewhere", "left there");
            fs::create_symlink("elsewhere", dir.path / name);
            break;
        case Left::DanglingLink: fs::create_symlink("elsewhere", dir.path / name); break;
        case Left::Folder: fs::create_directory(dir.path / name); break;
    }
}

// One starting state of the name, with the label the test gets.
struct LeftCase {
    std::string name;
    Left left;
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

// Shared by both parameterised suites below.
std::string caseName(const testing::TestParamInfo<LeftCase>& info) { return info.param.name; }

class ExclusiveCreationOfATakenName : public testing::TestWithParam<LeftCase> {};

// Compares the folder before and after the attempt, so a file truncated, or one created through a
// link, fails the test even if the call reports an error.
TEST_P(ExclusiveCreationOfATakenName, Fails) {
    TempDir dir;
    leave(dir, "flight.replay.Ab3dE9", GetParam().left);
    const auto before = folderContents(dir.path);

    // Cleared first so that an EEXIST from earlier work cannot pass for this call's, and saved
    // right after because close() may change it.
    errno = 0;
    const int fd = createFileExclusively((dir.path / "flight.replay.Ab3dE9").string());
    const int error = errno;
    if (fd >= 0) {
        close(fd);
    }
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, EEXIST) << std::strerror(error);
    EXPECT_EQ(folderContents(dir.path), before) << "nothing was written, through a link or otherwise";
}

INSTANTIATE_TEST_SUITE_P(AtomicFile, ExclusiveCreationOfATakenName,
                         testing::Values(LeftCase{"File", Left::File}, LeftCase{"LinkToFile", Left::LinkToFile},
                                         LeftCase{"DanglingLink", Left::DanglingLink}, LeftCase{"Folder", Left::Folder}),
                         caseName);

TEST(ExclusiveCreation, MakesAnOrdinaryFileUnderAFreeName) {
    TempDir dir;
    // The umask belongs to the whole process, so it is put back before the first assertion that
    // could leave the test.
    const mode_t mask = umask(027);
    const int fd = createFileExclusively((dir.path / "new").string());
    umask(mask);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(write(fd, "abc", 3), 3) << "open for writing";
    close(fd);

    struct stat info {};
    // lstat does not follow links, so a symbolic link at the name would not count as a regular
    // file.
    ASSERT_EQ(lstat((dir.path / "new").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "0666 less the umask 027";
    EXPECT_EQ(fileContent(dir.path / "new"), "abc");
}

class WholeFileWritingOverAName : public testing::TestWithParam<LeftCase> {};

// The expectation is the earlier folder with just this one entry replaced. "elsewhere" must
// therefore keep "left there", or stay absent where the link dangles.
TEST_P(WholeFileWritingOverAName, LeavesARegularFileWithTheNewContentAndNothingElse) {
    TempDir dir;
    leave(dir, "flight.replay", GetParam().left);
    auto expected = folderContents(dir.path);
    expected["flight.replay"] = "file: new content";

    EXPECT_EQ(writeFileWhole((dir.path / "flight.replay").string(), "new content"), 0);
    EXPECT_EQ(folderContents(dir.path), expected)
        << "a link at the name is replaced itself, its target untouched (or not made); no temporary is left";
}

// A folder at the name is not among these cases, because writing over it has to fail; the next
// test covers that.
INSTANTIATE_TEST_SUITE_P(AtomicFile, WholeFileWritingOverAName,
                         testing::Values(LeftCase{"OverNothing", Left::Nothing}, LeftCase{"OverAFile", Left::File},
                                         LeftCase{"OverALinkToAFile", Left::LinkToFile},
                                         LeftCase{"OverADanglingLink", Left::DanglingLink}),
                         caseName);

// The result is an errno value, with 0 for success. A missing parent folder is reported and not
// created, and a folder at the name stays.
TEST(WholeFileWriting, FailsWithTheReasonAndChangesNothing) {
    TempDir dir;
    leave(dir, "folder.replay", Left::Folder);
    const auto before = folderContents(dir.path);

    EXPECT_EQ(writeFileWhole((dir.path / "missing" / "flight.replay").string(), "new"), ENOENT);
    EXPECT_EQ(writeFileWhole((dir.path / "folder.replay").string(), "new"), EISDIR);
    EXPECT_EQ(folderContents(dir.path), before) << "no temporary is left";
}

// The size limit holds for a whole process, hence the child. Of 10000 bytes 4096 fit, and the
// write of the remaining 5904 gives EFBIG. The child leaves by _exit, which runs no destructors,
// so its copy of `dir` does not clean up the folder that the parent still checks.
TEST(WholeFileWriting, ThatRunsOutOfSpaceKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.write("flight.replay", "old");
    const auto before = folderContents(dir.path);
    // In a child whose files cannot grow past 4 kB: the first write is cut short, the next fails.
    EXPECT_EXIT(
        {
            limitFileSize(4096);
            const int error = writeFileWhole(path, std::string(10000, 'x'));
            _exit(error == EFBIG && folderContents(dir.path) == before ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(folderContents(dir.path), before);
}

/// One call that makes the write last, as seen when it was made.
struct SyncCall {
    std::string what;  ///< "flush" or "rename"
    std::string name;  ///< flushed: what the descriptor is open on; renamed: from
    std::string to;    ///< renamed: to
    std::string held;  ///< flushed: "file: <content>" or "folder"
};

/// What the descriptor `fd` is open on, as the kernel names it.
std::string openedName(int fd) {
    std::error_code error;
    return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error).string();
}

/// The system's calls, each recorded before it is made; the call numbered `failing` (from 1) fails
/// with EIO instead.
FileSync recordingSync(std::vector<SyncCall>& calls, size_t failing) {
    const auto fails = [&calls, failing] {
        if (calls.size() != failing) {
            return false;
        }
        errno = EIO;
        return true;
    };
    return FileSync{
        [&calls, fails](int fd) {
            struct stat info {};
            fstat(fd, &info);
            const std::string name = openedName(fd);
            calls.push_back({"flush", name, "", S_ISDIR(info.st_mode) ? "folder" : "file: " + fileContent(name)});
            return fails() ? -1 : fsync(fd);
        },
        [&calls, fails](const std::string& from, const std::string& to) {
            calls.push_back({"rename", from, to, ""});
            return fails() ? -1 : std::rename(from.c_str(), to.c_str());
        }};
}

TEST(WholeFileWriting, FlushesTheFileThenRenamesItThenFlushesTheFolder) {
    TempDir dir;
    const std::string folder = fs::canonical(dir.path).string();
    const std::string path = folder + "/flight.replay";
    dir.write("flight.replay", "old");

    std::vector<SyncCall> calls;
    ASSERT_EQ(writeFileWhole(path, "new content", recordingSync(calls, 0)), 0);
    ASSERT_FALSE(calls.empty());
    // Named by the first call, a flush or else a rename.
    const std::string temporary = calls[0].name;
    EXPECT_EQ(temporary.compare(0, path.size() + 1, path + "."), 0) << temporary << ": a name beside the target";
    EXPECT_EQ(temporary.size(), path.size() + 7) << temporary;
    std::vector<std::string> seen;
    for (const SyncCall& c : calls) {
        seen.push_back(c.what + " " + c.name + (c.to.empty() ? "" : " to " + c.to) +
                       (c.held.empty() ? "" : ", " + c.held));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"flush " + temporary + ", file: new content",
                                              "rename " + temporary + " to " + path, "flush " + folder + ", folder"}))
        << "the temporary flushed once written whole, then renamed, then its folder flushed";
    EXPECT_EQ(folderContents(dir.path), (std::map<std::string, std::string>{{"flight.replay", "file: new content"}}));
}

struct SyncFailureCase {
    std::string name;
    size_t failing;  ///< the call that fails, from 1
    int error;       ///< what the write gives
    size_t calls;    ///< how many calls are made
    std::string left;  ///< the target after: the old file when the write failed
};

void PrintTo(const SyncFailureCase& c, std::ostream* os) { *os << c.name; }

class WholeFileWritingWhoseSyncFails : public testing::TestWithParam<SyncFailureCase> {};

TEST_P(WholeFileWritingWhoseSyncFails, LeavesOneWholeFileAndNoTemporary) {
    const SyncFailureCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.write("flight.replay", "old");

    std::vector<SyncCall> calls;
    EXPECT_EQ(writeFileWhole(path, "new content", recordingSync(calls, c.failing)), c.error);
    EXPECT_EQ(calls.size(), c.calls) << "nothing is done after a failed step";
    EXPECT_EQ(folderContents(dir.path), (std::map<std::string, std::string>{{"flight.replay", c.left}}));
}

INSTANTIATE_TEST_SUITE_P(
    AtomicFile, WholeFileWritingWhoseSyncFails,
    testing::Values(SyncFailureCase{"FileFlush", 1, EIO, 1, "file: old"},
                    SyncFailureCase{"Rename", 2, EIO, 2, "file: old"},
                    // The new file is in place already; only the rename's lasting is less sure.
                    SyncFailureCase{"FolderFlush", 3, 0, 3, "file: new content"}),
    [](const testing::TestParamInfo<SyncFailureCase>& info) { return info.param.name; });

}  // namespace
