// Limits set inside a death test's child process, so that failures the test machine cannot
// otherwise cause (a full disk, a folder its root user could still write into) really happen.
// Such a child ends with _exit: the parent's fixtures clean up, and leak checks stay in the parent.
// And a child that is stopped after a while, for code that might wait for ever.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/// From here on no file grows past `bytes`: a longer write fails with EFBIG, like a full disk. The
/// file the death test catches the child's standard error in is limited as well.
inline void limitFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // else the write would end the process instead of failing
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::perror("setrlimit");
        _exit(3);
    }
}

/// The user a child of a test run as root becomes: "nobody".
constexpr uid_t kUnprivilegedUser = 65534;

/// In a test run as root: hands `path` to the user its children become, so that they own it as the
/// test's user would.
inline void giveToUnprivilegedUser(const std::filesystem::path& path) {
    if (geteuid() == 0 && lchown(path.c_str(), kUnprivilegedUser, kUnprivilegedUser) != 0) {
        throw std::filesystem::filesystem_error("cannot hand over", path,
                                                std::error_code(errno, std::generic_category()));
    }
}

/// Root writes into read-only folders; run as the unprivileged user "nobody" from here on, so that
/// file modes count. Nothing changes for a test run by an ordinary user, to whom they count already.
inline void dropRootPrivileges() {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedUser) != 0 ||
                           setuid(kUnprivilegedUser) != 0)) {
        std::perror("dropping root privileges");
        _exit(3);
    }
}

/// What `body` returns when run in a child process, or nothing when the child did not end well
/// within `seconds` (an alarm ends it): a call that blocks fails its test instead of hanging it.
inline std::optional<std::string> returnedWithin(unsigned seconds, const std::function<std::string()>& body) {
    int ends[2];
    if (pipe(ends) != 0) {
        return std::nullopt;
    }
    std::fflush(nullptr);  // else what is buffered would be printed twice
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        alarm(seconds);
        const std::string text = body();
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(ends[1], text.data() + done, text.size() - done);
            if (n <= 0) {
                _exit(3);
            }
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    close(ends[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return std::nullopt;
    }
    return text;
}
