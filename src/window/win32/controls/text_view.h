// A read-only view of a long text that lays out and draws only the lines in sight, so that a
// report of any length opens at once; an edit control wraps and measures all of its text first.
// Lines are not wrapped (a horizontal scroll bar instead), and a very long line is shown in
// pieces. A caret moves with the arrow, page, Home and End keys as in a read-only edit control;
// text is selected with Shift and those keys, with the mouse (Shift+click extends the selection)
// or with Ctrl+A, and copied with Ctrl+C.
//
// The view keeps its text as UTF-8 and turns a line into UTF-16 only to draw or measure it.
// A window of class text_view_class (control_classes.h) answers as an edit control does, its
// text in UTF-16 with CR LF line ends (a CR before each LF that has none), positions counted
// in it: WM_SETTEXT (the view keeps a UTF-8 copy), WM_GETTEXT and WM_GETTEXTLENGTH, WM_SETFONT and
// WM_GETFONT, EM_GETSEL, EM_SETSEL and WM_COPY, EM_GETLINECOUNT (the lines it shows, pieces of
// long lines counted) and EM_GETFIRSTVISIBLELINE, WM_VSCROLL and WM_HSCROLL.
//
// Positions past the text's end mean its end.
//
// text_view_show_text shows a text the view keeps no copy of, for a text too long to hold twice:
// lparam is a const std::string_view* to it, valid UTF-8, which must stay unchanged while the
// view shows it. text_view_get_selection puts the selection's start and end, byte positions
// of that text, in the std::size_t that wparam and lparam point to.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

inline constexpr UINT text_view_show_text = WM_USER + 1;
inline constexpr UINT text_view_get_selection = WM_USER + 2;

// Registers the window class, once for the process: at start, as the common controls are.
// Throws system_failure.
void register_text_view_class();

} // namespace exe_packer::win32
