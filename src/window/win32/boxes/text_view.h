// A read-only view of a long text that lays out and draws only the lines in sight, so that a
// report of any length opens at once; an edit control wraps and measures all of its text first.
// Lines are not wrapped (a horizontal scroll bar instead), and a very long line is shown in
// pieces. A caret moves with the arrow, page, Home and End keys as in a read-only edit control;
// text is selected with Shift and those keys, with the mouse (Shift+click extends the selection)
// or with Ctrl+A, and copied with Ctrl+C. EM_GETSEL, EM_SETSEL and WM_COPY work as on an edit
// control, and WM_GETTEXT gives the whole text back.
#pragma once

#include <cstddef>
#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

inline constexpr const wchar_t* text_view_class = L"ExePackerTextView";

// Registers the window class, once for the process. Throws system_failure.
void register_text_view_class();

// Shows text, which must stay alive and unchanged for as long as the view shows it.
void set_text_view_text(HWND view, std::wstring_view text);

// How many lines the text is shown in, and the first of them in sight.
std::size_t text_view_line_count(HWND view);
std::size_t text_view_top_line(HWND view);

} // namespace exe_packer::win32
