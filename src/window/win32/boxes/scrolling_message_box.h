// A message box for text too long for the system's box: the message's first line as a heading,
// and the rest in a read-only edit that scrolls (or, for a very long text, in the program's own
// text view) and opens scrolled to its last line, where a report states its cause; sized to stay
// inside the work area of the owner's monitor, with an OK button. Enter and Esc dismiss it;
// Ctrl+C copies the whole message as the system's box does, heading included, unless part of the
// text is selected, which it then copies.
#pragma once

#include <cstddef>
#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// Control ids inside the box, for the box itself and for whoever drives it.
inline constexpr int scrolling_box_text_id = 100;
inline constexpr int scrolling_box_icon_id = 101;
inline constexpr int scrolling_box_heading_id = 102;

// icon: a system icon id (IDI_ERROR, IDI_WARNING, IDI_INFORMATION). heading_length: how much
// of message is its heading, up to the line feed that ends it (split_heading's heading, in
// UTF-16); anything that does not end at a line feed means no heading, and all of message
// scrolls. Returns once dismissed. Throws system_failure when the box cannot be shown.
void show_scrolling_message_box(HWND owner, const wchar_t* icon, std::wstring_view title,
                                std::wstring_view message,
                                std::size_t heading_length = std::wstring_view::npos);

// What Ctrl+C puts on the clipboard, laid out as the system's message box does it.
std::wstring clipboard_text(std::wstring_view title, std::wstring_view message,
                            std::wstring_view button);

} // namespace exe_packer::win32
