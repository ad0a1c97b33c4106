// A short message with buttons that the system's message box cannot have (a button of the
// program's own beside OK): the system box's look and numbering (its icon, its text, its buttons
// below at the right), Enter and Esc as there, and Ctrl+C copying the whole box in the copy form
// of packaging/box_copy.h.
#pragma once

#include <cstddef>
#include <string>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

// The ids of the message and the icon, as the system's box numbers them.
inline constexpr int choice_box_text_id = 0xFFFF;
inline constexpr int choice_box_icon_id = 0x0440;

// icon: a system icon id (IDI_INFORMATION, ...). title and message as the core makes them, in
// UTF-16: LF line ends, no NUL. buttons: their texts, the first the default, which Enter and Esc
// give too. Returns once dismissed, with the index of the button that dismissed it. Throws
// system_failure when the box cannot be shown.
std::size_t show_choice_box(HWND owner, const wchar_t* icon, std::wstring title,
                            std::wstring message, std::vector<std::wstring> buttons);

} // namespace exe_packer::win32
