/*
 * Runs a program as a child process and ties its life to an object. The constructor starts it,
 * waits until it is idle and then searches the top-level windows for its main one, so a finished
 * object has both a process handle and a window. wait_for_exit and the destructor wait on that
 * same handle. wait_for_file stands apart: it sleeps on change notifications for a folder and
 * looks for the file after each.
 */
#include "program_process.h"

#include "platform/text_conversion.h"
#include "ui_driver.h"
#include "window/main_window.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace exe_packer::win32::testing {
namespace {

struct change_notification_traits {
    using handle_type = HANDLE;
    // FindFirstChangeNotificationW reports failure with this value, not with null, and its handles
    // need their own closing function.
    static HANDLE none() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE handle) { FindCloseChangeNotification(handle); }
};
using unique_change_notification = unique_resource<change_notification_traits>;

struct window_search {
    DWORD process_id;
    HWND found = nullptr;
};

BOOL CALLBACK find_root(HWND window, LPARAM parameter) {
    auto& wanted = *reinterpret_cast<window_search*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The class name alone could match a window of another process that registers the same class,
    // so the process id must match too.
    if (owner == wanted.process_id && class_of(window) == root_class_name) {
        wanted.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

// The empty working directory becomes a null pointer below, so the child starts in this process's
// current directory.
program_process::program_process()
    : program_process(native_path(EXE_PACKER_PROGRAM), std::filesystem::path()) {}

program_process::program_process(const std::filesystem::path& program,
                                 const std::filesystem::path& working_directory) {
    // The quotes keep a path with spaces together as one argument. CreateProcessW may write into
    // the command line, so it gets a mutable string.
    std::wstring command_line = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        working_directory.empty() ? nullptr : working_directory.c_str(), &startup,
                        &started)) {
        throw std::runtime_error("cannot start " + to_utf8(program.wstring()));
    }
    CloseHandle(started.hThread);
    process_.reset(started.hProcess);
    id_ = started.dwProcessId;
    // Its window exists once it waits for input for the first time.
    if (WaitForInputIdle(process_.get(), most_wait_ms) != 0) {
        // Reached on a timeout as well as on a failed wait, since both give a nonzero result.
        throw std::runtime_error("exe-packer.exe did not come to wait for input");
    }
    window_search wanted{id_};
    EnumWindows(find_root, reinterpret_cast<LPARAM>(&wanted));
    root_ = wanted.found;
    if (root_ == nullptr) {
        throw std::runtime_error("exe-packer.exe shows no main window");
    }
}

program_process::~program_process() {
    if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
        // TerminateProcess only sets the end in motion; this waits until the process is really
        // gone.
        WaitForSingleObject(process_.get(), most_wait_ms);
    }
}

std::optional<DWORD> program_process::wait_for_exit() const {
    if (WaitForSingleObject(process_.get(), most_wait_ms) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    // Read only after the process has ended; before that the code would be STILL_ACTIVE.
    GetExitCodeProcess(process_.get(), &code);
    return code;
}

bool wait_for_file(const std::filesystem::path& path) {
    // The watch starts before the first look at the file, so a file created between the look and
    // the wait still wakes the loop.
    const unique_change_notification change(FindFirstChangeNotificationW(
        path.parent_path().c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
    if (!change) {
        ADD_FAILURE() << "cannot watch the folder of " << to_utf8(path.wstring());
        return false;
    }
    const ULONGLONG deadline = GetTickCount64() + most_wait_ms;
    while (!std::filesystem::exists(path)) {
        const ULONGLONG now = GetTickCount64();
        // The deadline is tested first so that the unsigned subtraction cannot wrap: with a
        // deadline of 10000 and now at 9400, the wait is at most 600 ms. Any name change in the
        // folder ends a wait, so the watch is armed again before the next look.
        if (now >= deadline ||
            WaitForSingleObject(change.get(), static_cast<DWORD>(deadline - now)) !=
                WAIT_OBJECT_0 ||
            !FindNextChangeNotification(change.get())) {
            // A last look, for a file that appeared just as the time ran out.
            if (std::filesystem::exists(path)) {
                return true;
            }
            ADD_FAILURE() << "gave up after " << most_wait_ms << " ms waiting for "
                          << to_utf8(path.wstring()) << " to be written";
            return false;
        }
    }
    return true;
}

} // namespace exe_packer::win32::testing
