#include "controls/shown_units.h"
#include "controls/text_view_state.h"
#include "platform/clipboard.h"
#include "platform/device_context.h"

#include <algorithm>

namespace exe_packer::win32::text_view_detail {
namespace {

constexpr UINT_PTR drag_scroll_timer = 1;
constexpr UINT drag_scroll_interval_ms = 50;

// The byte position of the character of a line nearest to x pixels from the line's start.
std::size_t position_in_line(HWND view, const view_state& state, std::size_t line, int x) {
    const std::wstring text = wide_line(state, line);
    const std::size_t start = state.lines.start(line);
    if (x <= 0 || text.empty()) {
        return start;
    }
    const font_dc dc(view, state.font);
    // The most characters whose extent still ends at or before x.
    std::size_t low = 0;
    std::size_t high = text.size();
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (extent(dc.get(), text, middle) <= x) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    std::size_t count = low;
    if (count < text.size()) {
        const int before = extent(dc.get(), text, count);
        const int after = extent(dc.get(), text, count + 1);
        if (x - before > (after - before) / 2) {
            ++count;
        }
    }
    // Never between the halves of a pair: byte_of_shown_unit takes the pair's start.
    return start + byte_of_shown_unit(state.lines.line(line), count, false);
}

// The character position nearest to a point of the view, clamped to the text.
std::size_t position_at(HWND view, const view_state& state, POINT point) {
    const int row_pixels = point.y - state.padding;
    const std::int64_t row = row_pixels >= 0 ? row_pixels / state.line_height
                                             : -1 - (-row_pixels - 1) / state.line_height;
    const auto line = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(state.top) + row, 0,
                                 static_cast<std::int64_t>(state.lines.count()) - 1));
    return position_in_line(view, state, line, point.x - state.padding + state.left);
}

// Scrolls the least that brings the caret into sight.
void scroll_to_caret(HWND view, view_state& state) {
    const auto line = static_cast<std::int64_t>(state.lines.line_of(state.caret));
    const auto rows = static_cast<std::int64_t>(rows_in_sight(view, state));
    auto top = static_cast<std::int64_t>(state.top);
    if (line < top) {
        top = line;
    } else if (line >= top + rows) {
        top = line - rows + 1;
    }
    const int x = column_of(view, state, state.caret);
    const int room = std::max(1, client_width(view) - 2 * state.padding);
    int left = state.left;
    if (x < left) {
        left = x;
    } else if (x >= left + room) {
        left = x - room + 1;
    }
    scroll_to(view, state, top, left);
}

// Moves the caret, the selection's other end staying put when it extends, and keeps it in sight.
void move_caret(HWND view, view_state& state, std::size_t to, bool extend, bool keep_column) {
    const int column = keep_column ? state.caret_column : -1;
    set_selection(view, state, extend ? state.anchor : to, to);
    state.caret_column = column;
    scroll_to_caret(view, state);
}

// The position some lines above or below the caret's, in the column that Up and Down keep.
std::size_t position_lines_away(HWND view, view_state& state, std::int64_t lines) {
    if (state.caret_column < 0) {
        state.caret_column = column_of(view, state, state.caret);
    }
    const auto line = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(state.lines.line_of(state.caret)) + lines, 0,
        static_cast<std::int64_t>(state.lines.count()) - 1);
    return position_in_line(view, state, static_cast<std::size_t>(line), state.caret_column);
}

// While the mouse drags a selection past the top or the bottom, the text scrolls towards it.
void drag_to(HWND view, view_state& state, POINT point) {
    state.drag_point = point;
    if (point.y < 0) {
        scroll_by(view, state, -1);
    } else if (point.y >= client_height(view)) {
        scroll_by(view, state, 1);
    }
    if (point.x < 0) {
        scroll_by(view, state, 0, -state.letter_width * 2);
    } else if (point.x >= client_width(view)) {
        scroll_by(view, state, 0, state.letter_width * 2);
    }
    set_selection(view, state, state.anchor, position_at(view, state, point));
}

// Up and Down move the caret a line, Page Up and Page Down a page with the text.
void move_by_lines(HWND view, view_state& state, WPARAM key, bool shift) {
    const bool by_page = key == VK_PRIOR || key == VK_NEXT;
    const auto page =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(rows_in_sight(view, state)) - 1);
    const std::int64_t lines = (key == VK_UP || key == VK_PRIOR ? -1 : 1) * (by_page ? page : 1);
    if (by_page) {
        scroll_by(view, state, lines);
    }
    move_caret(view, state, position_lines_away(view, state, lines), shift, true);
}

// Left and Right move a character, or without Shift to the end of the selection they leave; Home
// and End to the line's ends, or with Ctrl to the text's.
void move_along_line(HWND view, view_state& state, WPARAM key, bool shift) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const auto [from, to] = selection(state);
    const bool leaves_selection = !shift && from != to;
    const std::size_t line = state.lines.line_of(state.caret);
    std::size_t target = state.caret;
    if (key == VK_LEFT) {
        target = leaves_selection ? from : state.lines.before(state.caret);
    } else if (key == VK_RIGHT) {
        target = leaves_selection ? to : state.lines.after(state.caret);
    } else if (key == VK_HOME) {
        target = control ? 0 : state.lines.start(line);
    } else {
        target = control ? state.lines.text().size() : state.lines.end(line);
    }
    move_caret(view, state, target, shift, false);
}

} // namespace

std::pair<std::size_t, std::size_t> selection(const view_state& state) {
    return std::minmax(state.anchor, state.caret);
}

int column_of(HWND view, const view_state& state, std::size_t position) {
    const std::size_t line = state.lines.line_of(position);
    const font_dc dc(view, state.font);
    const std::size_t units =
        shown_units(state.lines.line(line).substr(0, position - state.lines.start(line)), false);
    return extent(dc.get(), wide_line(state, line), units);
}

void place_caret(HWND view, const view_state& state) {
    if (!state.has_caret) {
        return;
    }
    const std::size_t line = state.lines.line_of(state.caret);
    const std::int64_t row = static_cast<std::int64_t>(line) - static_cast<std::int64_t>(state.top);
    const bool in_sight = row >= 0 && row < static_cast<std::int64_t>(rows_in_sight(view, state));
    const int x = state.padding - state.left + column_of(view, state, state.caret);
    const int y = state.padding + static_cast<int>(row) * state.line_height;
    if (in_sight) {
        SetCaretPos(x, y);
    } else {
        SetCaretPos(-state.line_height * 4, -state.line_height * 4);
    }
}

void set_selection(HWND view, view_state& state, std::size_t anchor, std::size_t caret) {
    state.anchor = std::min(anchor, state.lines.text().size());
    state.caret = std::min(caret, state.lines.text().size());
    InvalidateRect(view, nullptr, FALSE);
    place_caret(view, state);
}

void copy_selection(HWND view, const view_state& state) {
    const auto [from, to] = selection(state);
    if (from != to && !copy_to_clipboard(view, shown_text(state.text.substr(from, to - from)))) {
        MessageBeep(MB_ICONWARNING);
    }
}

// The keys move the caret as in a read-only edit control; with Shift they extend the selection.
void on_key(HWND view, view_state& state, WPARAM key) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        move_by_lines(view, state, key, shift);
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
        move_along_line(view, state, key, shift);
        break;
    default:
        break;
    }
}

void on_set_focus(HWND view, view_state& state) {
    UINT caret_width = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caret_width, 0);
    state.has_caret = CreateCaret(view, nullptr, static_cast<int>(std::max(1U, caret_width)),
                                  state.line_height) != FALSE;
    place_caret(view, state);
    ShowCaret(view);
}

void on_kill_focus(view_state& state) {
    if (state.has_caret) {
        DestroyCaret();
        state.has_caret = false;
    }
}

void on_button_down(HWND view, view_state& state, WPARAM keys, POINT point) {
    SetFocus(view);
    state.caret_column = -1;
    const std::size_t at = position_at(view, state, point);
    set_selection(view, state, (keys & MK_SHIFT) != 0 ? state.anchor : at, at);
    state.dragging = true;
    state.drag_point = point;
    SetCapture(view);
    SetTimer(view, drag_scroll_timer, drag_scroll_interval_ms, nullptr);
}

void on_mouse_move(HWND view, view_state& state, POINT point) {
    if (state.dragging) {
        drag_to(view, state, point);
    }
}

void on_button_up(HWND view, view_state& state, POINT point) {
    if (state.dragging) {
        drag_to(view, state, point);
        ReleaseCapture();
    }
}

void on_capture_changed(HWND view, view_state& state) {
    state.dragging = false;
    KillTimer(view, drag_scroll_timer);
}

void on_timer(HWND view, view_state& state, UINT_PTR timer) {
    // The mouse held still outside the view: keep scrolling towards it.
    if (timer == drag_scroll_timer && state.dragging) {
        const POINT point = state.drag_point;
        if (point.y < 0 || point.y >= client_height(view) || point.x < 0 ||
            point.x >= client_width(view)) {
            drag_to(view, state, point);
        }
    }
}

} // namespace exe_packer::win32::text_view_detail
