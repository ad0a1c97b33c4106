#include "child_run/child_start.h"

#include "packaging/system_error.h"
#include "packaging/tool_lookup.h"
#include "packaging/windows_command_line.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"

#include <cstddef>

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

} // namespace

child_process::~child_process() {
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), ERROR_OPERATION_ABORTED);
    }
}

// Starts the tool suspended, puts it into job and lets it run: whatever it starts is in the job
// from the first instruction on.
child_process start_child(const std::vector<std::string>& cmd, const process_group& job,
                          const output_pipe& standard_output, const output_pipe& standard_error) {
    const std::string program = find_tool(cmd.at(0));
    std::wstring command_line = command_line_for(program, cmd);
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

} // namespace exe_packer::win32
