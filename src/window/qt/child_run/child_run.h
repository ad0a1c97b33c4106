// One run of the packaging tool as a child process, followed from the program's event loop:
// started at once, it tells when the tool has ended. The tool runs in a process group of its
// own (process_group.h): stopping the run, destroying it, or the end of this program ends the
// tool and everything it started, what left the group included (process_tree.h).
#pragma once

#include "child_run/process_group.h"
#include "packaging/packing_host.h"

#include <QProcess>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer::qt {

class child_run {
public:
    // cmd[0] is looked up on the search path; the rest are handed over as they are, without a
    // shell. Standard input is the program's own, standard output is read and dropped as it
    // arrives, standard error is kept. Throws tool_start_failure, carrying the system's
    // description, when the tool is not found, not runnable, or cannot be started.
    // standard_error_read, if given, is handed each piece of standard error as it is read.
    // ended is called once, from the event loop, when the tool has exited, with what it wrote
    // to standard error as UTF-8; the run may not be destroyed while ended runs.
    child_run(const std::vector<std::string>& cmd,
              std::function<void(std::string_view)> standard_error_read,
              std::function<void(run_result)> ended);
    child_run(const child_run&) = delete;
    child_run& operator=(const child_run&) = delete;
    child_run(child_run&&) = delete;
    child_run& operator=(child_run&&) = delete;
    // Stops the run first; ended is not called then.
    ~child_run();

    // Ends the tool and everything it started at once; ended follows as soon as the tool is
    // gone.
    void stop() const;

private:
    void finished();
    void drop_standard_output();
    void keep_standard_error();

    // Destroyed after the child: QProcess kills and reaps a tool that is still running, then
    // the group ends whatever the tool left behind.
    process_group group_;
    QProcess child_;
    std::string standard_error_;
    std::function<void(std::string_view)> standard_error_read_;
    std::function<void(run_result)> ended_;
};

} // namespace exe_packer::qt
