// One run of the packaging tool as a child process. The tool runs in a job of its own
// (process_group.h): stopping the run, or the end of this program, ends the tool and everything
// it started.
#pragma once

#include "child_run/child_start.h"
#include "child_run/output_pipe.h"
#include "child_run/process_group.h"
#include "packaging/packing_host.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

// A thread has no event loop to wait in but the one its window gives it: whoever waits for a
// run lends theirs. The wait sleeps until the tool writes or ends, a message arrives, or the
// time the waiter asked for has passed.
class run_waiter {
public:
    virtual ~run_waiter() = default;

    // How long the wait may sleep before woken() is due again; INFINITE when nothing is due.
    [[nodiscard]] virtual DWORD due_in_ms() = 0;
    // Messages have arrived for this thread: all of them are handled now.
    virtual void messages_arrived() = 0;
    // After each wake, whatever woke the wait.
    virtual void woken() = 0;

protected:
    run_waiter() = default;
    run_waiter(const run_waiter&) = default;
    run_waiter& operator=(const run_waiter&) = default;
    run_waiter(run_waiter&&) = default;
    run_waiter& operator=(run_waiter&&) = default;
};

class child_run {
public:
    // cmd[0] is looked up on the search path; the rest are handed over as one command line that
    // parses back to them, without a shell (child_start.h, which says what it throws). Standard
    // input is the program's own, standard output is read and dropped as it arrives, standard
    // error is kept. standard_error_read, if given, is handed each piece of standard error as
    // it is read.
    explicit child_run(const std::vector<std::string>& cmd,
                       std::function<void(std::string_view)> standard_error_read = {});
    child_run(const child_run&) = delete;
    child_run& operator=(const child_run&) = delete;
    child_run(child_run&&) = delete;
    child_run& operator=(child_run&&) = delete;
    ~child_run() = default;

    // Returns once the tool has exited, with what it wrote to standard error as UTF-8 (valid
    // UTF-8 as a whole, or else decoded from the ANSI code page). waiter has the thread
    // meanwhile.
    run_result wait(run_waiter& waiter);

    // Ends the tool and everything it started at once; wait() then returns as soon as the tool
    // is gone, or when it has had its time to go.
    void stop();

private:
    [[nodiscard]] bool wait_for_next(run_waiter& waiter);

    // Destroyed after the child, which is ended if it still runs, and after the pipes, whose
    // reads are over by then: closing the job ends whatever the tool left behind.
    process_group job_;
    output_pipe standard_output_{output_pipe::bytes::dropped};
    output_pipe standard_error_{output_pipe::bytes::kept};
    child_process child_;
    bool stopped_ = false;
};

} // namespace exe_packer::win32
