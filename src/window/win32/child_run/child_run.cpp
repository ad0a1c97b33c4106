#include "child_run/child_run.h"

#include "packaging/text_decoding.h"
#include "platform/code_page_decoding.h"
#include "platform/system_failure.h"

#include <array>
#include <utility>

namespace exe_packer::win32 {
namespace {

// How long the tool's processes may take to go once they have been told to end: the program
// ends after that in any case, and closing the job ends whatever is left.
constexpr DWORD most_wait_for_end_ms = 10000;

} // namespace

child_run::child_run(const std::vector<std::string>& cmd,
                     std::function<void(std::string_view)> standard_error_read)
    : child_(start_child(cmd, job_, standard_output_, standard_error_)) {
    // The child has its copies; a pipe ends once the last of them has closed.
    standard_output_.close_child_end();
    standard_error_.close_child_end();
    standard_error_.pass_on_to(std::move(standard_error_read));
}

run_result child_run::wait(run_waiter& waiter) {
    standard_output_.start();
    standard_error_.start();
    bool exited = false;
    while (!exited && !stopped_) {
        exited = wait_for_next(waiter);
        waiter.woken();
    }
    DWORD exit_code = 0;
    if (!GetExitCodeProcess(child_.get(), &exit_code)) {
        throw system_failure(GetLastError());
    }
    // A Windows exit code cannot tell a crash from an exit; a crash's code is never 0. A tool
    // that was stopped did not end by itself.
    return {exited, static_cast<int>(exit_code),
            decode_tool_output(standard_error_.take_received(), decode_ansi_code_page)};
}

void child_run::stop() {
    job_.terminate();
    WaitForSingleObject(child_.get(), most_wait_for_end_ms);
    stopped_ = true;
}

// Sleeps on the child and the pipes that are still open, and on the thread's messages, and takes
// what woke it. True once the tool has exited and what it left in its pipes has been taken.
bool child_run::wait_for_next(run_waiter& waiter) {
    std::array<HANDLE, 3> handles{child_.get()};
    DWORD count = 1;
    for (const output_pipe* pipe : {&standard_output_, &standard_error_}) {
        if (!pipe->at_end()) {
            handles.at(count++) = pipe->event();
        }
    }
    const DWORD woken = MsgWaitForMultipleObjectsEx(count, handles.data(), waiter.due_in_ms(),
                                                    QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_FAILED) {
        throw system_failure(GetLastError());
    }
    if (woken == WAIT_OBJECT_0) {
        standard_output_.take_rest();
        standard_error_.take_rest();
        return true;
    }
    if (woken == WAIT_OBJECT_0 + count) {
        waiter.messages_arrived();
    } else if (woken != WAIT_TIMEOUT) {
        // One of the pipes has read something; each takes what its own read brought.
        standard_output_.on_event();
        standard_error_.on_event();
    }
    return false;
}

} // namespace exe_packer::win32
