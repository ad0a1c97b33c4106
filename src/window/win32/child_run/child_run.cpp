#include "child_run/child_run.h"

#include "packaging/text_decoding.h"
#include "packaging/tool_end.h"
#include "platform/code_page_decoding.h"
#include "platform/system_failure.h"

#include <utility>

namespace exe_packer::win32 {
namespace {

// How long the tool's processes may take to go once they have been told to end: the program
// ends after that in any case, and closing the job ends whatever is left.
constexpr DWORD most_wait_for_end_ms = 10000;

} // namespace

child_run::child_run(const std::vector<std::string>& cmd,
                     std::function<void(std::string_view)> standard_error_read,
                     std::function<void(run_result)> ended)
    : child_(start_child(cmd, job_, standard_output_, standard_error_)), ended_(std::move(ended)) {
    // The child has its copies; a pipe ends once the last of them has closed.
    standard_output_.close_child_end();
    standard_error_.close_child_end();
    standard_error_.pass_on_to(std::move(standard_error_read));
    standard_output_.start();
    standard_error_.start();
}

child_run::~child_run() {
    if (ended_) {
        stop();
    }
}

std::span<const HANDLE> child_run::handles() {
    std::size_t count = 0;
    handles_.at(count++) = child_.get();
    for (const output_pipe* pipe : {&standard_output_, &standard_error_}) {
        if (!pipe->at_end()) {
            handles_.at(count++) = pipe->event();
        }
    }
    return std::span<const HANDLE>(handles_).first(count);
}

void child_run::woken(std::optional<std::size_t> signalled) {
    if (!ended_) {
        return;
    }
    if (signalled == std::size_t{0}) {
        standard_output_.take_rest();
        standard_error_.take_rest();
        finish();
    } else if (signalled) {
        // One of the pipes has read something; each takes what its own read brought.
        standard_output_.on_event();
        standard_error_.on_event();
    }
}

void child_run::stop() {
    ended_ = nullptr;
    job_.terminate();
    WaitForSingleObject(child_.get(), most_wait_for_end_ms);
}

void child_run::finish() {
    DWORD exit_code = 0;
    if (!GetExitCodeProcess(child_.get(), &exit_code)) {
        throw system_failure(GetLastError());
    }
    // Taken out first: the run may go while ended runs.
    const std::function<void(run_result)> ended = std::move(ended_);
    ended_ = nullptr;
    // An exit code alone tells a crash from an exit: the system ends a process that an
    // exception killed with the exception's status (tool_end.h).
    ended({!is_abnormal_exit_code(exit_code), static_cast<int>(exit_code),
           decode_tool_output(standard_error_.take_received(), decode_ansi_code_page)});
}

} // namespace exe_packer::win32
