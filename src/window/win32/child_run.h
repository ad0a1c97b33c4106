// Running the packaging tool as a child process, with root kept painting but taking no input.
#pragma once

#include "packaging/packing_host.h"

#include <string>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

// Looks cmd[0] up on the search path (PATH of this process only), starts it with cmd[1..] as
// its arguments and no console window, drains its standard output (dropped) and standard
// error (kept, decoded from the ANSI code page) while pumping root's messages, and waits for
// it to end. Throws system_failure with the system's description when it cannot be started.
run_result run_child(const std::vector<std::string>& cmd, HWND root);

} // namespace exe_packer::win32
