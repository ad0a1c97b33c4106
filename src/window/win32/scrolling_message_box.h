// A message box for text too long for the system's box: the whole text in a read-only edit that
// scrolls (or, for a very long text, in the program's own text view), sized to stay inside the
// work area of the owner's monitor, with an OK button. Enter and Esc dismiss it; Ctrl+C copies
// the whole message as the system's box does, unless part of the text is selected, which it then
// copies.
#pragma once

#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// Control ids inside the box, for the box itself and for whoever drives it.
inline constexpr int scrolling_box_text_id = 100;
inline constexpr int scrolling_box_icon_id = 101;

// icon: a system icon id (IDI_ERROR, IDI_WARNING, IDI_INFORMATION). Returns once dismissed.
// Throws system_failure when the box cannot be shown.
void show_scrolling_message_box(HWND owner, const wchar_t* icon, std::wstring_view title,
                                std::wstring_view message);

// What Ctrl+C puts on the clipboard, laid out as the system's message box does it.
std::wstring clipboard_text(std::wstring_view title, std::wstring_view message,
                            std::wstring_view button);

} // namespace exe_packer::win32
