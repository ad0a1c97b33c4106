// One run of the packaging tool as a child process, followed from the program's one message
// loop: started at once, it names the handles to wait for, takes what woke the loop, and tells
// when the tool has ended. The tool runs in a job of its own (process_group.h): stopping the
// run, destroying it, or the end of this program ends the tool and everything it started.
#pragma once

#include "child_run/child_start.h"
#include "child_run/output_pipe.h"
#include "child_run/process_group.h"
#include "packaging/packing_host.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

class child_run {
public:
    // cmd[0] is looked up on the search path; the rest are handed over as one command line that
    // parses back to them, without a shell (child_start.h, which says what it throws). Standard
    // input is the program's own, standard output is read and dropped as it arrives, standard
    // error is kept. standard_error_read, if given, is handed each piece of standard error as
    // it is read. ended is called once, from woken, when the tool has exited, with what it
    // wrote to standard error as UTF-8 (valid UTF-8 as a whole, or else decoded from the ANSI
    // code page); the run may be destroyed in it.
    child_run(const std::vector<std::string>& cmd,
              std::function<void(std::string_view)> standard_error_read,
              std::function<void(run_result)> ended);
    child_run(const child_run&) = delete;
    child_run& operator=(const child_run&) = delete;
    child_run(child_run&&) = delete;
    child_run& operator=(child_run&&) = delete;
    // Stops the run first; ended is not called then.
    ~child_run();

    // What the loop waits for: the child, and the pipes that are still open.
    [[nodiscard]] std::span<const HANDLE> handles();
    // The loop woke for handles()[signalled], or for something else (none).
    void woken(std::optional<std::size_t> signalled);

    // Ends the tool and everything it started at once, and waits a while for it to go; ended is
    // not called.
    void stop();

private:
    void finish();

    // Destroyed after the child, which is ended if it still runs, and after the pipes, whose
    // reads are over by then: closing the job ends whatever the tool left behind.
    process_group job_;
    output_pipe standard_output_{output_pipe::bytes::dropped};
    output_pipe standard_error_{output_pipe::bytes::kept};
    child_process child_;
    std::function<void(run_result)> ended_;
    std::array<HANDLE, 3> handles_{};
};

} // namespace exe_packer::win32
