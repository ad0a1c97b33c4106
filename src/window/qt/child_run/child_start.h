// Starting the tool's program in a forked child, and learning why the system would not run it.
//
// QProcess forks and then calls its child process modifier; the modifier execs the program
// itself, with an argument vector made before the fork (only async-signal-safe calls happen in
// the child). When exec fails, or the child cannot be set up, the child writes errno to a pipe
// whose write end closes on a successful exec, and ends. So the parent reads the system's own
// error number, and words it in the user's language and encoding.
#pragma once

#include "platform/unique_fd.h"

#include <string>
#include <vector>

namespace exe_packer::qt {

class child_start {
public:
    // program: the path to run; cmd[1...]: its arguments, argv[0] being program. Throws
    // std::system_error when the pipe cannot be made.
    child_start(const std::string& program, const std::vector<std::string>& cmd);
    child_start(const child_start&) = delete;
    child_start& operator=(const child_start&) = delete;
    child_start(child_start&&) = delete;
    child_start& operator=(child_start&&) = delete;
    ~child_start() = default;

    // In the child: runs the program, or reports why not and ends with status 127.
    [[noreturn]] void exec_in_child() const noexcept;
    // In the child: reports error and ends with status 127, as a shell's child that cannot run
    // its command does.
    [[noreturn]] void fail_in_child(int error) const noexcept;

    // In the parent, once the child exists: waits until it has run the program (0) or given
    // up, and returns the errno it gave up with.
    int failure();

private:
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    unique_fd report_read_;
    unique_fd report_write_;
};

} // namespace exe_packer::qt
