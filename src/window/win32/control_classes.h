// The window classes of the program's own controls, by name, as commctrl.h names the system's:
// registered at start (controls/), created by name and spoken to with the messages the system's
// controls take, so that a window holding one needs nothing else of it.
#pragma once

namespace exe_packer::win32 {

// A read-only view of a long text: the edit control's messages for its text, selection and
// scrolling (controls/text_view.h lists them).
inline constexpr const wchar_t* text_view_class = L"ExePackerTextView";

} // namespace exe_packer::win32
