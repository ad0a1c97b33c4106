// The boxes of the packing flow, modal over root.
#pragma once

#include "packaging/packing_host.h"

#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// The system's message box, or for a message too long for it (by the rule of
// packaging/box_choice.h, against the work area of owner's monitor) the scrolling box; a box
// with 打开所在文件夹 beside 确定, which the system's box cannot have, is the program's own box
// of the same look; so is the box of a tool's report, set in a fixed-pitch font below its
// heading. Returns once the box has been dismissed, with the button that dismissed it.
// title and message as the core makes them (outcome.h): UTF-8, LF line ends, no NUL. Throws
// system_failure when no box could be shown.
box_answer show_box(HWND owner, box_kind kind, std::string_view title, std::string_view message,
                    box_buttons buttons = box_buttons::ok, box_text shown_as = box_text::own_words);

// The plainest box there is, an error box of the system's, for when show_box has failed. When
// even that cannot be shown, a debugger is told the message.
void show_plainest_box(HWND owner, std::string_view title, std::string_view message);

} // namespace exe_packer::win32
