// A request to close the main window that arrives while one of its actions runs: the close
// button, Alt+F4, or WM_CLOSE and SC_CLOSE as the taskbar and Task Manager send them. It is kept
// on the window, so that a run of the tool in progress gives up at once, and the window closes
// as soon as the action has unwound.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

void request_close(HWND root);
bool close_requested(HWND root);

// Drops the request when the window goes.
void forget_close_request(HWND root);

} // namespace exe_packer::win32
