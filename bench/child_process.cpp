/*
 * Starts programs with posix_spawnp and waits for them, with their output inherited, sent to
 * /dev/null, or read through two pipes. Both entry points fill a set of file actions, pass it to
 * spawn() and finish in wait_for(), which hands back the raw wait status rather than an exit code.
 * The draining variant reads until both pipes have closed and only then waits for the child.
 */
#include "child_process.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

extern char** environ;

namespace exe_packer::bench {

namespace {

class file_descriptor {
public:
    explicit file_descriptor(int fd = -1) : fd_(fd) {}
    ~file_descriptor() { reset(); }
    file_descriptor(const file_descriptor&) = delete;
    file_descriptor& operator=(const file_descriptor&) = delete;
    int get() const { return fd_; }
    void reset() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }

private:
    int fd_;
};

class spawn_actions {
public:
    spawn_actions() { ::posix_spawn_file_actions_init(&actions_); }
    ~spawn_actions() { ::posix_spawn_file_actions_destroy(&actions_); }
    spawn_actions(const spawn_actions&) = delete;
    spawn_actions& operator=(const spawn_actions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
};

// The pointers refer into the strings of cmd, so cmd must outlive the result and stay unchanged
// while it is used. Two strings give three entries, the last being the null that ends an argument
// vector.
std::vector<char*> argv_of(const std::vector<std::string>& cmd) {
    std::vector<char*> argv;
    for (const auto& argument : cmd) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    return argv;
}

pid_t spawn(const std::vector<std::string>& cmd, spawn_actions& actions) {
    auto argv = argv_of(cmd);
    pid_t pid = 0;
    // The error number is the return value here, not errno, so the exception is built from it. cmd
    // must hold at least the program name, which argv[0] supplies.
    const int error = ::posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), environ);
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), cmd[0]);
    }
    return pid;
}

int wait_for(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait while the child is still running; EINTR therefore repeats
    // the call.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "waitpid");
        }
    }
    return status;
}

} // namespace

int spawn_and_wait(const std::vector<std::string>& cmd, output_to output) {
    spawn_actions actions;
    if (output == output_to::null_device) {
        ::posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(actions.get(), 2, "/dev/null", O_WRONLY, 0);
    }
    return wait_for(spawn(cmd, actions));
}

int spawn_and_drain(const std::vector<std::string>& cmd, std::size_t& kept_bytes) {
    std::array<int, 2> out{};
    std::array<int, 2> err{};
    // Close-on-exec keeps these descriptors out of the child; the copies that dup2 places on 1 and
    // 2 do not carry the flag.
    if (::pipe2(out.data(), O_CLOEXEC) != 0 || ::pipe2(err.data(), O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    file_descriptor out_read(out[0]), out_write(out[1]), err_read(err[0]), err_write(err[1]);
    spawn_actions actions;
    ::posix_spawn_file_actions_adddup2(actions.get(), out_write.get(), 1);
    ::posix_spawn_file_actions_adddup2(actions.get(), err_write.get(), 2);
    const pid_t pid = spawn(cmd, actions);
    // A pipe reports end of file once its last writer has closed. If the parent kept its own write
    // ends, the loop below would never finish.
    out_write.reset();
    err_write.reset();

    std::string kept;
    std::vector<char> buffer(64 * 1024);
    std::array<pollfd, 2> watched{{{out_read.get(), POLLIN, 0}, {err_read.get(), POLLIN, 0}}};
    int open_pipes = 2;
    while (open_pipes > 0) {
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        for (std::size_t index = 0; index < watched.size(); ++index) {
            // A closed pipe can report POLLHUP without POLLIN, so any nonzero revents leads to a
            // read, which returns 0 at the end.
            if (watched[index].fd < 0 || watched[index].revents == 0) {
                continue;
            }
            const ssize_t got = ::read(watched[index].fd, buffer.data(), buffer.size());
            if (got > 0) {
                if (index == 1) {
                    kept.append(buffer.data(), static_cast<std::size_t>(got));
                }
            } else if (got == 0 || errno != EINTR) {
                // poll() skips negative descriptors, so this retires the pipe while the other
                // keeps its index. The file_descriptor object still closes the real one.
                watched[index].fd = -1;
                --open_pipes;
            }
        }
    }
    kept_bytes = kept.size();
    return wait_for(pid);
}

} // namespace exe_packer::bench
