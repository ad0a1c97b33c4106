// Running the packaging tool as a child process, with root kept painting but taking no input.
#pragma once

#include "packaging/packing_host.h"

#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

// What the window shows of a run while the tool works. The main loop does not run meanwhile, so
// the child run's own wait drives it: it is told what the tool writes to standard error, asked
// to refresh after every wake, and the wait lasts no longer than it asks.
class run_progress {
public:
    virtual ~run_progress() = default;

    // The tool is running.
    virtual void started() = 0;
    // The next bytes of its standard error, as they came.
    virtual void standard_error(std::string_view bytes) = 0;
    // How long the wait may last before refresh() is due again; INFINITE when nothing is due.
    [[nodiscard]] virtual DWORD refresh_due_in_ms() = 0;
    virtual void refresh() = 0;
    // The tool has ended, or its run has failed or been given up; before any box shows.
    virtual void ended() noexcept = 0;

protected:
    run_progress() = default;
    run_progress(const run_progress&) = default;
    run_progress& operator=(const run_progress&) = default;
    run_progress(run_progress&&) = default;
    run_progress& operator=(run_progress&&) = default;
};

// Looks cmd[0] up on the search path (PATH of this process only), starts it with cmd[1..] as
// its arguments, no console window and in a job of its own, drains its standard output
// (dropped) and standard error (kept: UTF-8 when it is valid UTF-8 as a whole, else decoded
// from the ANSI code page) while pumping root's messages, and waits for it to end.
// Throws tool_start_failure with the system's description when the tool cannot be started,
// system_failure(ERROR_FILENAME_EXCED_RANGE) for a command line too long for Windows (nothing
// is started then), and run_abandoned once the tool and all it started have been ended
// because the window is closing. progress follows the run from the tool's start to its end.
run_result run_child(const std::vector<std::string>& cmd, HWND root, run_progress& progress);

} // namespace exe_packer::win32
