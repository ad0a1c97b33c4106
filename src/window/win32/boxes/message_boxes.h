// The boxes of the packing flow, modal over root.
#pragma once

#include "packaging/packing_host.h"

#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// The system's message box, or for a message too long for it (by the rule of
// packaging/box_choice.h, against the work area of owner's monitor) the scrolling box; returns
// once the box has been dismissed. title and message as the core makes them (outcome.h): UTF-8,
// LF line ends, no NUL. Throws system_failure when no box could be shown.
void show_box(HWND owner, box_kind kind, std::string_view title, std::string_view message);

} // namespace exe_packer::win32
