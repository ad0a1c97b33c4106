#include "child_run/process_group.h"

#include "child_run/process_tree.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace exe_packer::qt {

namespace {

// The status of a tool's child that finds this program gone before it could run the tool.
constexpr int orphaned = 127;

// The highest descriptor number this process may hold, for closing them one by one where the
// kernel has no close_range.
int highest_descriptor() {
    rlimit limit{};
    constexpr rlim_t fallback = 1024;
    const rlim_t most = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? limit.rlim_cur
                            : fallback;
    return static_cast<int>(most > 65536 ? 65536 : most) - 1;
}

// Runs in the guardian, after fork: async-signal-safe calls only.
void close_all_but(int kept, int highest) noexcept {
    bool closed = true;
    if (kept > 0) {
        closed = ::close_range(0, static_cast<unsigned>(kept) - 1, 0) == 0;
    }
    closed = closed && ::close_range(static_cast<unsigned>(kept) + 1, ~0U, 0) == 0;
    if (!closed) {
        for (int fd = 0; fd <= highest; ++fd) {
            if (fd != kept) {
                ::close(fd);
            }
        }
    }
}

[[noreturn]] void guard_group(int keep_alive, int highest) noexcept {
    ::setpgid(0, 0);
    close_all_but(keep_alive, highest);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    char byte = 0;
    for (;;) {
        const ssize_t got = ::read(keep_alive, &byte, 1);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            break;
        }
    }
    end_process_tree(::getpgrp(), ::getpid());
    ::kill(0, SIGKILL);
    ::_exit(0);
}

} // namespace

process_group::process_group() : owner_(::getpid()) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    const unique_fd read_end(ends[0]);
    keep_alive_ = unique_fd(ends[1]);
    const int highest = highest_descriptor();

    guardian_ = ::fork();
    if (guardian_ < 0) {
        throw std::system_error(errno, std::generic_category());
    }
    if (guardian_ == 0) {
        guard_group(read_end.get(), highest);
    }
    // The guardian makes itself the leader of a new group too; whichever of the two calls
    // comes first, the group exists before the tool is started into it.
    if (::setpgid(guardian_, guardian_) != 0) {
        const int error = errno;
        ::kill(guardian_, SIGKILL);
        keep_alive_.reset();
        while (::waitpid(guardian_, nullptr, 0) < 0 && errno == EINTR) {
        }
        throw std::system_error(error, std::generic_category());
    }
}

process_group::~process_group() {
    kill_all();
    keep_alive_.reset();
    while (::waitpid(guardian_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

int process_group::join_from_child() const noexcept {
    // Stopped, not killed, when this program dies: killed at once, the tool would hand what
    // left its group to init before the guardian had found it; stopped, it keeps its tree
    // together until the guardian, which this program's end wakes, ends all of it.
    if (::setpgid(0, guardian_) != 0 || ::prctl(PR_SET_PDEATHSIG, SIGSTOP) != 0) {
        return errno;
    }
    // This program died before the request above was made: nobody would send the signal.
    if (::getppid() != owner_) {
        ::_exit(orphaned);
    }
    return 0;
}

void process_group::kill_all() const noexcept {
    if (guardian_ > 0) {
        end_process_tree(guardian_, 0);
        ::kill(-guardian_, SIGKILL);
    }
}

} // namespace exe_packer::qt
