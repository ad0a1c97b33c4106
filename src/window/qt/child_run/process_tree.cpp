#include "child_run/process_tree.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/prctl.h>
#include <system_error>
#include <vector>

namespace exe_packer::qt {

namespace {

struct process_state {
    pid_t pid = 0;
    pid_t parent = 0;
    char state = '?';
};

// "<pid> (<name>) <state> <ppid> ...": the name may hold any character, so the last ')' ends it.
bool read_stat(const std::filesystem::path& stat, process_state& read) {
    std::ifstream in(stat);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const std::size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || name_end + 4 >= text.size()) {
        return false;
    }
    read.state = text[name_end + 2];
    read.parent = static_cast<pid_t>(std::strtol(text.c_str() + name_end + 4, nullptr, 10));
    return true;
}

std::vector<process_state> every_process() {
    std::vector<process_state> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            continue;
        }
        process_state process;
        process.pid = static_cast<pid_t>(std::stol(name));
        if (read_stat(entry.path() / "stat", process)) {
            found.push_back(process);
        }
    }
    return found;
}

bool holds(const std::vector<pid_t>& pids, pid_t pid) {
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

// Stopped, or past running at all.
bool cannot_start_another(char state) {
    return state == 'T' || state == 't' || state == 'Z' || state == 'X';
}

// One look at /proc: stops the tree's processes not seen before. True when every process of
// the tree was stopped or gone already.
bool stop_what_runs(std::vector<pid_t>& tree) {
    bool all_stopped = true;
    for (const process_state& process : every_process()) {
        const bool in_tree = holds(tree, process.pid);
        if (!in_tree && holds(tree, process.parent)) {
            tree.push_back(process.pid);
            ::kill(process.pid, SIGSTOP);
            all_stopped = false;
        } else if (in_tree && !cannot_start_another(process.state)) {
            all_stopped = false;
        }
    }
    return all_stopped;
}

} // namespace

int adopt_descendants() noexcept {
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0 ? 0 : errno;
}

void end_process_tree(pid_t root) noexcept {
    if (root <= 0) {
        return;
    }
    try {
        std::vector<pid_t> tree{root};
        ::kill(root, SIGSTOP);
        // A stopped process starts nothing more, and the children of one that ends are handed
        // to the tool, which is stopped: the tree only grows until all of it is stopped.
        // A process stuck in the kernel may never show as stopped: it is killed all the same.
        constexpr int most_looks = 1000;
        for (int look = 0; look < most_looks && !stop_what_runs(tree); ++look) {
        }
        for (const pid_t pid : tree) {
            ::kill(pid, SIGKILL);
        }
    } catch (const std::exception&) {
        // No memory for the list: what is in the tool's group still ends with the group.
        ::kill(root, SIGKILL);
    }
}

} // namespace exe_packer::qt
