// Starting the packaging tool as a child process: found on the search path, with no console
// window, in a job from its first instruction on, writing into two pipes of this program.
#pragma once

#include "child_run/output_pipe.h"
#include "child_run/process_group.h"
#include "platform/unique_handle.h"

#include <string>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

// A started child. One that is still running when its owner goes is ended.
class child_process {
public:
    explicit child_process(HANDLE process) : process_(process) {}
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;
    child_process(child_process&&) = default;
    child_process& operator=(child_process&&) = delete;
    ~child_process();

    [[nodiscard]] HANDLE get() const { return process_.get(); }

private:
    unique_handle process_;
};

// Looks cmd[0] up on the search path (PATH of this process only) and starts it with cmd[1..]
// as its arguments, in job, with standard output and error going to the child ends of the two
// pipes and this program's standard input, when it has one the child can inherit. Throws
// tool_start_failure with the system's description when the tool cannot be started, and
// system_failure(ERROR_FILENAME_EXCED_RANGE) for a command line too long for Windows: nothing
// is started then.
child_process start_child(const std::vector<std::string>& cmd, const process_group& job,
                          const output_pipe& standard_output, const output_pipe& standard_error);

} // namespace exe_packer::win32
