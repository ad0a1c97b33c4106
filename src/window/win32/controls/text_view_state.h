// The text view's state, shared by its parts: what it shows, how far it is scrolled, where its
// caret and selection are. Each part has a file of its own: text_view.cpp takes the view's
// messages and hands them on, text_view_painting.cpp draws the lines in sight and scrolls,
// text_view_caret.cpp moves the caret and the selection by key and mouse.
//
// The text is kept as UTF-8, as the core hands a report over, and positions are byte offsets
// into it: a line is turned into UTF-16 only while it is drawn or measured, so that a report
// is held once, not once more in UTF-16.
#pragma once

#include "controls/text_lines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

namespace exe_packer::win32::text_view_detail {

struct view_state {
    std::string owned;     // what WM_SETTEXT gave, in UTF-8
    std::string_view text; // what is shown: owned, or text_view_show_text's
    utf8_text_lines lines; // of text
    HFONT font = nullptr;
    int line_height = 1;
    int letter_width = 1;
    int padding = 1;        // pixels between the border and the text
    std::size_t top = 0;    // the first line in sight
    int left = 0;           // pixels scrolled to the right
    int widest = 0;         // pixels: the widest line measured so far
    std::size_t anchor = 0; // bytes: the selection runs from anchor to caret, either way
    std::size_t caret = 0;
    int caret_column = -1;  // pixels: where Up and Down keep the caret, -1 for where it is
    bool has_caret = false; // the system caret is ours while the view has the focus
    bool dragging = false;
    POINT drag_point{}; // where the mouse last was while dragging
    int wheel_rest = 0; // wheel movement short of a whole notch
};

// Painting and scrolling.

// The width of the first count UTF-16 units of text, tabs expanded from its start.
int extent(HDC dc, std::wstring_view text, std::size_t count);
// A line as it is drawn.
std::wstring wide_line(const view_state& state, std::size_t line);
int client_width(HWND view);
int client_height(HWND view);
// Whole lines that fit in the view, at least one.
std::size_t rows_in_sight(HWND view, const view_state& state);
void update_scroll_bars(HWND view, view_state& state);
void scroll_to(HWND view, view_state& state, std::int64_t top, int left);
void scroll_by(HWND view, view_state& state, std::int64_t lines, int pixels = 0);
// The line height, letter width and padding of the view's font, and the widest line so far.
void measure_font(HWND view, view_state& state);
void paint(HWND view, view_state& state);
// WM_VSCROLL and WM_HSCROLL: bar is SB_VERT or SB_HORZ.
void on_scroll(HWND view, view_state& state, int bar, WPARAM wparam);
void on_wheel(HWND view, view_state& state, int delta);

// Part of the text as the system sees it: UTF-16, with CR LF line ends as an edit control has
// them (a CR goes before each LF that has none).
std::wstring shown_text(std::string_view part);

// The caret and the selection.

std::pair<std::size_t, std::size_t> selection(const view_state& state);
// Pixels from the start of its line to a byte position.
int column_of(HWND view, const view_state& state, std::size_t position);
// Puts the system caret where the caret is, or out of sight when its line is.
void place_caret(HWND view, const view_state& state);
void set_selection(HWND view, view_state& state, std::size_t anchor, std::size_t caret);
void copy_selection(HWND view, const view_state& state);
void on_key(HWND view, view_state& state, WPARAM key);
void on_set_focus(HWND view, view_state& state);
void on_kill_focus(view_state& state);
void on_button_down(HWND view, view_state& state, WPARAM keys, POINT point);
void on_mouse_move(HWND view, view_state& state, POINT point);
void on_button_up(HWND view, view_state& state, POINT point);
void on_capture_changed(HWND view, view_state& state);
void on_timer(HWND view, view_state& state, UINT_PTR timer);

} // namespace exe_packer::win32::text_view_detail
