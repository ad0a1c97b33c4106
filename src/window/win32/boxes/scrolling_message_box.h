// A message box for text too long for the system's box: the message's first line as a heading,
// and the rest in a read-only edit that scrolls (or, for a very long text, in the program's own
// text view) and opens scrolled to its last line, where a report states its cause; sized to stay
// inside the work area of the owner's monitor, with its buttons below (the first the default).
// Enter and Esc give the first; Ctrl+C copies as packaging/box_copy.h says: the selected part of
// the report, or else the whole box in the copy form of the system's box.
#pragma once

#include "boxes/box_dialog.h"
#include "packaging/packing_host.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

// Control ids inside the box, for the box itself and for whoever drives it.
inline constexpr int scrolling_box_text_id = box_report_id;
inline constexpr int scrolling_box_icon_id = 101;
inline constexpr int scrolling_box_heading_id = 102;

// icon: a system icon id (IDI_ERROR, IDI_WARNING, IDI_INFORMATION). title in UTF-16; message
// as the core makes it, in UTF-8: LF line ends, no NUL; it must outlive the box, which shows a
// report too long for the edit control where it is, in the text view, with no UTF-16 copy of
// it (a shorter one is converted for the edit control). The message's first line is its heading
// when a line feed ends it (split_heading); a message of one line all scrolls. buttons: their
// texts, the first the default. Returns once dismissed, with the index of the button that dismissed
// it. The report control is an edit control or, for a very long report, a text view
// (control_classes.h), which the program registers at start. A tool's report is set in the
// report font (boxes/report_font.h), the heading in the message font. Throws system_failure
// when the box cannot be shown.
std::size_t show_scrolling_message_box(HWND owner, const wchar_t* icon, std::wstring title,
                                       std::string_view message, std::vector<std::wstring> buttons,
                                       box_text text = box_text::own_words);

} // namespace exe_packer::win32
