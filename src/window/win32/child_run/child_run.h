// Running the packaging tool as a child process, with root kept painting but taking no input.
#pragma once

#include "packaging/packing_host.h"

#include <string>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

// Looks cmd[0] up on the search path (PATH of this process only), starts it with cmd[1..] as
// its arguments, no console window and in a job of its own, drains its standard output
// (dropped) and standard error (kept: UTF-8 when it is valid UTF-8 as a whole, else decoded
// from the ANSI code page) while pumping root's messages, and waits for it to end.
// Throws tool_start_failure with the system's description when the tool cannot be started,
// system_failure(ERROR_FILENAME_EXCED_RANGE) for a command line too long for Windows (nothing
// is started then), and run_abandoned once the tool and all it started have been ended
// because the window is closing.
run_result run_child(const std::vector<std::string>& cmd, HWND root);

} // namespace exe_packer::win32
