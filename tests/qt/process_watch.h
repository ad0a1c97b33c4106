// Watching processes that are not the test's own children: the stand-in tool that the window
// started, and the helper the stand-in started in turn.
#pragma once

#include "unique_fd.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/pidfd.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace exe_packer::qt::testing {

// Orphans among this process's descendants are handed to it rather than to init (which may
// not reap them in a container), so that ended_within() can reap them.
inline bool adopt_orphans() {
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

// True once the process has ended, waiting for its end at most timeout_ms. An orphan handed
// to this process is reaped.
inline bool ended_within(pid_t pid, int timeout_ms) {
    if (pid <= 0) {
        return false;
    }
    const exe_packer::testing::unique_fd watch(static_cast<int>(::pidfd_open(pid, 0)));
    if (watch.get() < 0) {
        return errno == ESRCH; // gone, and reaped, already
    }
    pollfd ended{watch.get(), POLLIN, 0};
    int ready = 0;
    do {
        ready = ::poll(&ended, 1, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    if (ready != 1) {
        return false;
    }
    ::waitpid(pid, nullptr, WNOHANG);
    return true;
}

// Ends a process left over by a failed test.
inline void kill_leftover(pid_t pid) {
    if (pid > 0 && !ended_within(pid, 0)) {
        ::kill(pid, SIGKILL);
        ended_within(pid, 10'000);
    }
}

} // namespace exe_packer::qt::testing
