#include "child_run/process_tree.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace exe_packer::qt {

namespace {

struct process_state {
    pid_t pid = 0;
    char state = '?';
    pid_t parent = 0;
    pid_t group = 0;
};

// At most this many processes are stopped first; any more are killed as they are found.
constexpr std::size_t most_in_tree = 4096;
// A process stuck in the kernel may never show as stopped: it is killed all the same.
constexpr int most_looks = 1000;

struct tree {
    std::array<pid_t, most_in_tree> pids{};
    std::size_t size = 0;

    [[nodiscard]] bool holds(pid_t pid) const noexcept {
        for (std::size_t at = 0; at < size; ++at) {
            if (pids.at(at) == pid) {
                return true;
            }
        }
        return false;
    }
};

pid_t number_at(const char* text, std::size_t size, std::size_t& at) noexcept {
    pid_t number = 0;
    while (at < size && text[at] >= '0' && text[at] <= '9') {
        number = number * 10 + (text[at++] - '0');
    }
    ++at; // the space after it
    return number;
}

// "<pid> (<name>) <state> <ppid> <pgrp> ...": the name may hold any character, so the last ')'
// ends it.
bool read_stat(int proc, const char* name, process_state& read) noexcept {
    std::array<char, 48> path{};
    std::size_t length = 0;
    for (; name[length] != '\0' && length + 6 < path.size(); ++length) {
        path.at(length) = name[length];
    }
    for (const char c : {'/', 's', 't', 'a', 't'}) {
        path.at(length++) = c;
    }
    const int stat = ::openat(proc, path.data(), O_RDONLY | O_CLOEXEC);
    if (stat < 0) {
        return false;
    }
    std::array<char, 512> text{};
    const ssize_t got = ::read(stat, text.data(), text.size());
    ::close(stat);
    std::size_t name_end = 0;
    for (ssize_t at = 0; at < got; ++at) {
        name_end =
            text.at(static_cast<std::size_t>(at)) == ')' ? static_cast<std::size_t>(at) : name_end;
    }
    const auto size = static_cast<std::size_t>(got > 0 ? got : 0);
    if (name_end == 0 || name_end + 4 >= size) {
        return false;
    }
    read.state = text.at(name_end + 2);
    std::size_t at = name_end + 4;
    read.parent = number_at(text.data(), size, at);
    read.group = number_at(text.data(), size, at);
    return true;
}

bool is_pid(const char* name, pid_t& pid) noexcept {
    pid = 0;
    for (std::size_t at = 0; name[at] != '\0'; ++at) {
        if (name[at] < '0' || name[at] > '9') {
            return false;
        }
        pid = pid * 10 + (name[at] - '0');
    }
    return pid > 0;
}

// Stopped, or past running at all.
bool cannot_start_another(char state) noexcept {
    return state == 'T' || state == 't' || state == 'Z' || state == 'X';
}

// Takes process into the tree, stopped, when it belongs there; false when it still runs.
bool take(tree& found, const process_state& process, pid_t group) noexcept {
    if (found.holds(process.pid)) {
        return cannot_start_another(process.state);
    }
    if (process.group != group && !found.holds(process.parent)) {
        return true;
    }
    if (found.size == found.pids.size()) {
        ::kill(process.pid, SIGKILL);
        return false;
    }
    found.pids.at(found.size++) = process.pid;
    ::kill(process.pid, SIGSTOP);
    return false;
}

// One look through /proc. True when every process of the tree was stopped or gone already.
bool stop_what_runs(tree& found, pid_t group, pid_t spared) noexcept {
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0) {
        return true;
    }
    bool all_stopped = true;
    alignas(dirent64) std::array<char, 8192> entries{};
    for (ssize_t got = 0; (got = ::getdents64(proc, entries.data(), entries.size())) > 0;) {
        for (ssize_t at = 0; at < got;) {
            const auto* entry =
                reinterpret_cast<const dirent64*>(&entries.at(static_cast<std::size_t>(at)));
            at += entry->d_reclen;
            process_state process;
            if (is_pid(entry->d_name, process.pid) && process.pid != spared &&
                read_stat(proc, entry->d_name, process)) {
                all_stopped = take(found, process, group) && all_stopped;
            }
        }
    }
    ::close(proc);
    return all_stopped;
}

} // namespace

int adopt_descendants() noexcept {
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0 ? 0 : errno;
}

void end_process_tree(pid_t group, pid_t spared) noexcept {
    if (group <= 0) {
        return;
    }
    // A stopped process starts nothing more, and the children of one that ends are handed to
    // the tool, which is stopped too: the tree only grows until all of it is stopped.
    tree found;
    for (int look = 0; look < most_looks && !stop_what_runs(found, group, spared); ++look) {
    }
    for (std::size_t at = 0; at < found.size; ++at) {
        ::kill(found.pids.at(at), SIGKILL);
    }
}

} // namespace exe_packer::qt
