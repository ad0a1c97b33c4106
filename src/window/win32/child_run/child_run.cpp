#include "child_run/child_run.h"

#include "child_run/output_pipe.h"
#include "child_run/process_group.h"
#include "packaging/system_error.h"
#include "packaging/text_decoding.h"
#include "packaging/tool_lookup.h"
#include "packaging/windows_command_line.h"
#include "platform/code_page_decoding.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"
#include "platform/unique_handle.h"
#include "window/busy_window.h"
#include "window/close_request.h"

#include <array>
#include <optional>
#include <vector>

namespace exe_packer::win32 {
namespace {

// The attribute list that limits inheritance to the handles given, and nothing else.
class inherited_handles {
public:
    explicit inherited_handles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
        SIZE_T size = 0;
        InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (!InitializeProcThreadAttributeList(list_, 1, 0, &size)) {
            throw system_failure(GetLastError());
        }
        initialised_ = true;
        if (!UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
            throw system_failure(GetLastError());
        }
    }
    inherited_handles(const inherited_handles&) = delete;
    inherited_handles& operator=(const inherited_handles&) = delete;
    ~inherited_handles() {
        if (initialised_) {
            DeleteProcThreadAttributeList(list_);
        }
    }

    [[nodiscard]] LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    std::vector<HANDLE> handles_;
    std::vector<std::byte> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
    bool initialised_ = false;
};

// Ends a child that is still running when its run is given up half way.
class child_process {
public:
    explicit child_process(HANDLE process) : process_(process) {}
    child_process(const child_process&) = delete;
    child_process& operator=(const child_process&) = delete;
    child_process(child_process&&) = default;
    child_process& operator=(child_process&&) = delete;
    ~child_process() {
        if (process_ && !waited_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.get(), ERROR_OPERATION_ABORTED);
        }
    }
    [[nodiscard]] HANDLE get() const { return process_.get(); }
    void mark_waited() { waited_ = true; }

private:
    unique_handle process_;
    bool waited_ = false;
};

// Standard input is left as it is: the child gets ours, when we have one it can inherit.
HANDLE inheritable_standard_input() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD flags = 0;
    if (input == nullptr || input == INVALID_HANDLE_VALUE || !GetHandleInformation(input, &flags) ||
        (flags & HANDLE_FLAG_INHERIT) == 0) {
        return nullptr;
    }
    return input;
}

// The command line for the tool found at program. Windows refuses one over its limit, and Wine
// would cut it short and run the tool with what is left: it is refused here, before anything
// starts.
std::wstring command_line_for(const std::string& program, const std::vector<std::string>& cmd) {
    std::vector<std::string> arguments = cmd;
    arguments.front() = program;
    const std::string line = build_windows_command_line(arguments);
    if (exceeds_windows_command_line_limit(line)) {
        throw system_failure(ERROR_FILENAME_EXCED_RANGE);
    }
    return to_utf16(line);
}

// Starts the tool suspended, puts it into job and lets it run: whatever it starts is in the job
// from the first instruction on.
child_process start_child(const std::string& program, std::wstring command_line,
                          const process_group& job, output_pipe& standard_output,
                          output_pipe& standard_error) {
    const std::wstring application = to_utf16(program);

    const HANDLE input = inheritable_standard_input();
    std::vector<HANDLE> inherited{standard_output.child_end(), standard_error.child_end()};
    if (input != nullptr) {
        inherited.push_back(input);
    }
    const inherited_handles attributes(inherited);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = standard_output.child_end();
    startup.StartupInfo.hStdError = standard_error.child_end();
    startup.lpAttributeList = attributes.get();

    PROCESS_INFORMATION started{};
    if (!CreateProcessW(application.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT |
                            EXTENDED_STARTUPINFO_PRESENT,
                        nullptr, nullptr, &startup.StartupInfo, &started)) {
        throw start_failure(GetLastError(), program);
    }
    const unique_handle thread(started.hThread);
    child_process child(started.hProcess);
    job.assign(child.get());
    if (ResumeThread(thread.get()) == static_cast<DWORD>(-1)) {
        throw system_failure(GetLastError());
    }
    return child;
}

// How long the tool's processes may take to go once they have been told to end: the program
// ends after that in any case, and closing the job ends whatever is left.
constexpr DWORD most_wait_for_end_ms = 10000;

// The window is closing: the tool and everything it started end now, and no box follows.
[[noreturn]] void give_up(const process_group& job, child_process& child) {
    job.terminate();
    if (WaitForSingleObject(child.get(), most_wait_for_end_ms) == WAIT_OBJECT_0) {
        child.mark_waited();
    }
    throw run_abandoned();
}

// Handles the messages that have arrived; input for root is dropped, except Alt+F4, which asks
// for the window to close; a quit request is kept for the main loop.
void pump_messages(HWND root, const busy_window& busy, std::optional<int>& quit_code) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit_code = static_cast<int>(message.wParam);
            continue;
        }
        if (busy.is_close_keystroke(message)) {
            request_close(root);
            continue;
        }
        if (busy.is_input_for_window(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Tells progress of the run's start, and of its end however the run ends.
class progress_scope {
public:
    explicit progress_scope(run_progress& progress) : progress_(progress) { progress_.started(); }
    progress_scope(const progress_scope&) = delete;
    progress_scope& operator=(const progress_scope&) = delete;
    ~progress_scope() { progress_.ended(); }

private:
    run_progress& progress_;
};

// Bytes the tool wrote in the ANSI code page, as UTF-8.
std::string from_ansi_code_page(std::string_view bytes) {
    return decode_code_page(bytes, GetACP());
}

} // namespace

run_result run_child(const std::vector<std::string>& cmd, HWND root, run_progress& progress) {
    const std::string program = find_tool(cmd.at(0));
    std::wstring command_line = command_line_for(program, cmd);
    const process_group job;
    output_pipe standard_output(false);
    output_pipe standard_error(true);
    child_process child =
        start_child(program, std::move(command_line), job, standard_output, standard_error);
    standard_output.close_child_end();
    standard_error.close_child_end();

    std::optional<int> quit_code;
    {
        const busy_window busy(root);
        const progress_scope shown(progress);
        standard_error.pass_on_to(
            [&progress](std::string_view bytes) { progress.standard_error(bytes); });
        standard_output.start();
        standard_error.start();
        bool exited = false;
        for (;;) {
            if (close_requested(root)) {
                give_up(job, child);
            }
            std::array<HANDLE, 3> waits{};
            std::array<output_pipe*, 3> pipes{};
            DWORD count = 0;
            if (!exited) {
                waits[count++] = child.get();
            }
            for (output_pipe* pipe : {&standard_output, &standard_error}) {
                if (!pipe->at_end()) {
                    pipes[count] = pipe;
                    waits[count++] = pipe->event();
                }
            }
            if (count == 0) {
                break;
            }
            const DWORD woken =
                MsgWaitForMultipleObjectsEx(count, waits.data(), progress.refresh_due_in_ms(),
                                            QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            if (woken == WAIT_FAILED) {
                throw system_failure(GetLastError());
            }
            if (woken == WAIT_TIMEOUT) {
                progress.refresh();
                continue;
            }
            const DWORD index = woken - WAIT_OBJECT_0;
            if (index == count) {
                pump_messages(root, busy, quit_code);
            } else if (index < count && pipes[index] != nullptr) {
                pipes[index]->on_event();
            } else if (index < count) {
                exited = true;
                standard_output.take_rest();
                standard_error.take_rest();
            }
            progress.refresh();
        }
    }
    child.mark_waited();
    if (quit_code) {
        PostQuitMessage(*quit_code);
    }

    DWORD exit_code = 0;
    if (!GetExitCodeProcess(child.get(), &exit_code)) {
        throw system_failure(GetLastError());
    }
    // A Windows exit code cannot tell a crash from an exit; a crash's code is never 0.
    return {true, static_cast<int>(exit_code),
            decode_tool_output(standard_error.take_received(), from_ansi_code_page)};
}

} // namespace exe_packer::win32
