// The program's one message loop. Beside the thread's messages it waits for the main window's
// run of the tool, if there is one: the child's handle, its pipes and the status line's clock.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

// Until root has been closed; returns the quit code.
int run_message_loop(HWND root);

// The same loop, for as long as root is busy with a run; returns at once when it is not. For an
// action started from outside the loop (a test's press of the start button).
void run_message_loop_while_busy(HWND root);

} // namespace exe_packer::win32
