// The boxes of the packing flow, modal over root.
#pragma once

#include "packaging/packing_host.h"

#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// The system's message box, or for a message too long for it the scrolling box; returns once
// the box has been dismissed. Throws system_failure when no box could be shown.
void show_box(HWND owner, box_kind kind, std::string_view title, std::string_view message);

// Whether message, shown in a standard message box over owner, would have more lines than fit
// comfortably or grow past the work area of owner's monitor.
bool needs_scrolling_box(HWND owner, std::wstring_view message);

} // namespace exe_packer::win32
