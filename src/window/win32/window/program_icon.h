// The main window's own icon in its title bar, the taskbar and Alt+Tab: the program's icon
// resource, drawn at the sizes the window's DPI asks for.
#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

namespace exe_packer::win32 {

// The program's icon at the big and the small size a window shows; they must outlive their use
// by the window.
struct program_icon {
    unique_icon big_icon;
    unique_icon small_icon;
};

// Loads the icon resource of instance at the big and small icon sizes for dpi and sets them on
// window (WM_SETICON). A module without the resource (a test program) leaves the window's
// icons as they were and returns empty icons.
program_icon set_program_icon(HWND window, HINSTANCE instance, UINT dpi);

} // namespace exe_packer::win32
