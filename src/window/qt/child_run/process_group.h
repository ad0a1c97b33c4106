// A process group of its own for the tool and everything it starts, so that all of them can be
// ended at once: when the window is closed during a run, when the run is over, and when this
// program itself dies, however it dies.
//
// The group is led by a guardian, a tiny copy of this process that does nothing but read the
// read end of a pipe whose write end only this program holds. When that end closes (the run
// is over, or this program died and the system closed its descriptors) the guardian reads end
// of file and kills its whole group, itself included, and what the group's processes started
// that left it (process_tree.h). It holds no other descriptor, so the
// tool's pipes still reach their end when the tool and its helpers are gone. No thread is
// involved: the guardian is a process, and this program only forks and later reaps it.
#pragma once

#include "platform/unique_fd.h"

#include <sys/types.h>

namespace exe_packer::qt {

class process_group {
public:
    // Starts the guardian. Throws std::system_error when it cannot be started.
    process_group();
    // Kills what is left of the group, closes the pipe and reaps the guardian.
    ~process_group();
    process_group(const process_group&) = delete;
    process_group& operator=(const process_group&) = delete;
    process_group(process_group&&) = delete;
    process_group& operator=(process_group&&) = delete;

    // For the tool's child process, between fork and exec, and so only async-signal-safe
    // calls: joins the group and asks the system to stop the child when this program ends, for
    // the guardian to end it.
    // Returns 0, or the errno of the failure. A child whose parent, this program, has died
    // meanwhile ends at once.
    [[nodiscard]] int join_from_child() const noexcept;

    // Sends SIGKILL to every process of the group: the tool, what it started (what left the
    // group too), the guardian.
    void kill_all() const noexcept;

private:
    pid_t owner_;
    pid_t guardian_ = -1;
    unique_fd keep_alive_; // the write end, never written to: its closing ends the group
};

} // namespace exe_packer::qt
