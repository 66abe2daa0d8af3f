#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <utility>

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace {

/// How many random names are tried before giving up on a folder crowded with them.
constexpr int kNameAttempts = 100;

/// The folder holding `path`, for syncing it once a file was renamed into it.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

/// Writes all of `content`; 0 or the errno of the write that failed.
int writeAll(int fd, const std::string& content) {
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A write that takes nothing without saying why would loop for ever.
            return n < 0 ? errno : EIO;
        }
        done += static_cast<size_t>(n);
    }
    return 0;
}

/// Makes the rename in the folder survive a crash. The new file is in place whatever this gives, so
/// a folder that cannot be synced does not turn the write into a failure.
void syncFolder(const std::string& folder, const FileSync& sync) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        sync.flush(fd);
        close(fd);
    }
}

}  // namespace

const FileSync& systemFileSync() {
    static const FileSync calls{
        [](int fd) { return fsync(fd); },
        [](const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }};
    return calls;
}

int createFileExclusively(const std::string& path) {
    // O_EXCL refuses any name that exists, a dangling symbolic link too; O_NOFOLLOW says so
    // again. Creating with 0666 lets the kernel apply the umask (and a folder's default ACL)
    // without touching the process's umask, which other threads share.
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

int createFileBeside(const std::string& path, std::string& name) {
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        std::string candidate = path + ".";
        for (unsigned char byte : random) {
            candidate += kLetters[byte % (sizeof kLetters - 1)];
        }
        const int fd = createFileExclusively(candidate);
        if (fd >= 0) {
            name = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST) {
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

int writeFileWhole(const std::string& path, const std::string& content, const FileSync& sync) {
    // Beside the target, so that the rename stays on one file system.
    std::string temporary;
    const int fd = createFileBeside(path, temporary);
    if (fd < 0) {
        return errno;
    }
    int error = writeAll(fd, content);
    if (error == 0 && sync.flush(fd) != 0) {
        error = errno;
    }
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    // rename replaces a symbolic link at `path` itself, never the file it points to.
    if (error == 0 && sync.rename(temporary, path) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return error;
    }
    syncFolder(folderOf(path), sync);
    return 0;
}
