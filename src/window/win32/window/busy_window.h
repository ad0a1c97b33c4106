// While the tool runs, the window is busy: it keeps painting but takes no input, as an owner
// under a modal dialog: disabled, with the busy cursor over it. The one message loop drops every
// mouse and key message for it and its controls, posted ones included. Only a request to close
// the window gets through (its close button, Alt+F4, WM_CLOSE and SC_CLOSE as the taskbar and
// Task Manager send them): it stops the run and closes the window.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

// root is disabled and shows the busy cursor, or is enabled again with its own.
void show_busy(HWND root, bool busy);

// Mouse and key messages meant for root or one of its controls.
bool is_input_for(HWND root, const MSG& message);

// Alt+F4 on root or one of its controls: the keyboard's way to close the window, which a
// disabled window would otherwise never see.
bool is_close_keystroke(HWND root, const MSG& message);

// Whether a WM_SETCURSOR that root gets while it is disabled reports a press of the left mouse
// button on its close button: a disabled window gets no mouse messages of its own, only this.
bool is_close_button_press(HWND root, LPARAM set_cursor_lparam);

} // namespace exe_packer::win32
