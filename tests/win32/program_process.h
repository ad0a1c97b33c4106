// The real exe-packer.exe, started as a process of its own with this process's environment, for
// what only a whole program shows: how it ends, and how its window opens at a given DPI.
#pragma once

#include "platform/unique_handle.h"
#include "ui_driver.h"

#include <filesystem>
#include <optional>
#include <string>
#include <windows.h>

namespace exe_packer::win32::testing {

// The driver's longest wait, for the calls of the system that take one in milliseconds.
inline constexpr auto most_wait_ms = static_cast<DWORD>(most_wait.count());

class program_process {
public:
    // Starts the program and waits until its window is up and waiting for input. Throws
    // std::runtime_error when it does not get there.
    program_process();
    // The same for a copy of the program, started in working_directory.
    program_process(const std::filesystem::path& program,
                    const std::filesystem::path& working_directory);
    program_process(const program_process&) = delete;
    program_process& operator=(const program_process&) = delete;
    // Ends the program if it is still running.
    ~program_process();

    HANDLE handle() const { return process_.get(); }
    HWND root() const { return root_; }
    // A control of the window by its id (path_field_id(row) and the others of the main window).
    HWND control(int id) const { return GetDlgItem(root_, id); }

    // Whether the program ended within most_wait_ms, and with which exit code.
    std::optional<DWORD> wait_for_exit() const;

private:
    unique_handle process_;
    DWORD id_ = 0;
    HWND root_ = nullptr;
};

// Waits until path exists (watching its directory, not the clock); after most_wait_ms, fails
// the test naming the file and returns false.
bool wait_for_file(const std::filesystem::path& path);

} // namespace exe_packer::win32::testing
