// The program's window: the main window with the packing flow behind its start button.
#pragma once

#include "window/main_window.h"

#include <windows.h>

namespace exe_packer::win32 {

// Creates it, not yet shown; throws system_failure when it cannot.
main_window& create_packing_window(HINSTANCE instance);

} // namespace exe_packer::win32
