/*
 * Implements a window class for a read-only text of many lines, with a caret, a selection,
 * scrolling and copying, which lays out and draws just the lines in sight. Messages enter at
 * view_procedure, which finds the window's view_state in its user data and hands both to handle;
 * input handlers there change the state through scroll_to and set_selection. Those two invalidate
 * the window, and the paint that follows draws from the state and puts the system caret in place.
 * Text and font arrive separately, in either order, and both must be there before widths are
 * measured. The class has to be registered before a view is created, and the functions at the end
 * reach a view by messages.
 */
#include "boxes/text_view.h"

#include "boxes/text_lines.h"
#include "platform/clipboard.h"
#include "platform/device_context.h"
#include "platform/system_failure.h"
#include "platform/text_metrics.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <windowsx.h>

namespace exe_packer::win32 {
namespace {

// Numbers from WM_USER up have a meaning for one window class alone, so these must go to a text
// view and no other window. The functions at the end of the file send them.
constexpr UINT set_text_message = WM_USER + 0x100;
constexpr UINT line_count_message = WM_USER + 0x101;
constexpr UINT top_line_message = WM_USER + 0x102;

// Each tick repeats the last drag step, so a mouse held still below the view scrolls about 20
// lines a second (1000 / 50, one line a tick).
constexpr UINT_PTR drag_scroll_timer = 1;
constexpr UINT drag_scroll_interval_ms = 50;

// One for each window. Positions are UTF-16 offsets into the whole text, not into a line.
// set_selection keeps anchor and caret within the text, and update_scroll_bars keeps top and left
// within the scroll range. line_height stays at least 1 because it is a divisor.
struct view_state {
    text_lines lines;
    HFONT font = nullptr;
    int line_height = 1;
    int letter_width = 1;
    int padding = 1;        // pixels between the border and the text
    std::size_t top = 0;    // the first line in sight
    int left = 0;           // pixels scrolled to the right
    int widest = 0;         // pixels: the widest line measured so far
    std::size_t anchor = 0; // the selection runs from anchor to caret, either way
    std::size_t caret = 0;
    int caret_column = -1;  // pixels: where Up and Down keep the caret, -1 for where it is
    bool has_caret = false; // the system caret is ours while the view has the focus
    bool dragging = false;
    POINT drag_point{}; // where the mouse last was while dragging
    int wheel_rest = 0; // wheel movement short of a whole notch
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it;
// view_procedure checks for that.
view_state* state_of(HWND view) {
    return reinterpret_cast<view_state*>(GetWindowLongPtrW(view, GWLP_USERDATA));
}

// The width of the first count characters of text, tabs expanded from its start.
int extent(HDC dc, std::wstring_view text, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    // The result packs the height in the high word and the width in the low one. Passing no tab
    // stops gives the default spacing, which draw_run uses as well, so measured and drawn
    // positions agree.
    return LOWORD(GetTabbedTextExtentW(dc, text.data(), static_cast<int>(count), 0, nullptr));
}

// The selection in text order, whichever way it was made: anchor 9 and caret 4 give 4 and 9. The
// return type holds values, so the references that minmax returns do not outlive this call.
std::pair<std::size_t, std::size_t> selection(const view_state& state) {
    return std::minmax(state.anchor, state.caret);
}

int client_width(HWND view) {
    RECT client{};
    GetClientRect(view, &client);
    return client.right - client.left;
}

int client_height(HWND view) {
    RECT client{};
    GetClientRect(view, &client);
    return client.bottom - client.top;
}

// Whole lines that fit in the view, at least one.
std::size_t rows_in_sight(HWND view, const view_state& state) {
    // With a client height of 205, padding 3 and lines of 16 pixels, 199 / 16 gives 12 rows; a
    // line cut off at the bottom does not count.
    return static_cast<std::size_t>(
        std::max(1, (client_height(view) - 2 * state.padding) / state.line_height));
}

// The top line at which the last line sits on the last whole row: 100 lines and 12 rows give 88.
// Comparing first keeps the unsigned subtraction from wrapping when the text is shorter than the
// view.
std::size_t highest_top(HWND view, const view_state& state) {
    const std::size_t rows = rows_in_sight(view, state);
    return state.lines.count() > rows ? state.lines.count() - rows : 0;
}

// The padding counts on both sides: a widest line of 900 pixels, padding 3 and a client width of
// 400 give 506.
int furthest_left(HWND view, const view_state& state) {
    return std::max(0, state.widest + 2 * state.padding - client_width(view));
}

// Brings top and left back into range and then shows them on the bars. It has to run after any
// change of text, font, window size or widest line, since each of these moves the limits.
void update_scroll_bars(HWND view, view_state& state) {
    state.top = std::min(state.top, highest_top(view, state));
    state.left = std::clamp(state.left, 0, furthest_left(view, state));
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof(vertical);
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMax is the last position, not a count. With 100 lines and a page of 12 the system lets the
    // thumb go to 99 - 12 + 1 = 88, the same limit as highest_top.
    vertical.nMax = static_cast<int>(std::min<std::size_t>(state.lines.count() - 1, INT32_MAX));
    vertical.nPage =
        static_cast<UINT>(std::min<std::size_t>(rows_in_sight(view, state), INT32_MAX));
    vertical.nPos = static_cast<int>(std::min<std::size_t>(state.top, INT32_MAX));
    SetScrollInfo(view, SB_VERT, &vertical, TRUE);
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof(horizontal);
    horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    horizontal.nMax = state.widest + 2 * state.padding - 1;
    horizontal.nPage = static_cast<UINT>(std::max(0, client_width(view)));
    horizontal.nPos = state.left;
    SetScrollInfo(view, SB_HORZ, &horizontal, TRUE);
}

// The one way to scroll: callers may ask for a place beyond either end, as top is signed and
// clamped here. An unchanged position costs no repaint. The caret is not moved here but by the
// paint that follows.
void scroll_to(HWND view, view_state& state, std::int64_t top, int left) {
    const auto highest = static_cast<std::int64_t>(highest_top(view, state));
    const auto new_top = static_cast<std::size_t>(std::clamp<std::int64_t>(top, 0, highest));
    const int new_left = std::clamp(left, 0, furthest_left(view, state));
    if (new_top != state.top || new_left != state.left) {
        state.top = new_top;
        state.left = new_left;
        update_scroll_bars(view, state);
        InvalidateRect(view, nullptr, FALSE);
    }
}

void scroll_by(HWND view, view_state& state, std::int64_t lines, int pixels = 0) {
    scroll_to(view, state, static_cast<std::int64_t>(state.top) + lines, state.left + pixels);
}

// Needs a font, and has to run again when the font or the text changes, because widest depends on
// both. The lower limits of 1 protect the divisions by line_height and keep scroll steps from
// being zero.
void measure_font(HWND view, view_state& state) {
    const TEXTMETRICW metrics = text_metrics_of(view, state.font);
    state.line_height = std::max<int>(1, metrics.tmHeight);
    state.letter_width = std::max(1, average_character_width(view, state.font));
    state.padding = std::max(1, state.letter_width / 2);
    // The scroll range starts from the line with the most characters and grows as wider lines
    // come into sight: measuring every line is what makes an edit control slow.
    const std::wstring_view longest = state.lines.longest();
    const font_dc dc(view, state.font);
    state.widest = extent(dc.get(), longest, longest.size());
}

// Pixels from the start of its line to a character position.
int column_of(HWND view, const view_state& state, std::size_t position) {
    const std::size_t line = state.lines.line_of(position);
    const font_dc dc(view, state.font);
    // Measures from the line's start, not from the text's: position 104 in a line starting at 100
    // is the width of its first 4 characters.
    return extent(dc.get(), state.lines.line(line), position - state.lines.start(line));
}

// The character position of a line nearest to x pixels from the line's start.
std::size_t position_in_line(HWND view, const view_state& state, std::size_t line, int x) {
    const std::wstring_view text = state.lines.line(line);
    const std::size_t start = state.lines.start(line);
    if (x <= 0 || text.empty()) {
        return start;
    }
    const font_dc dc(view, state.font);
    // The most characters whose extent still ends at or before x.
    std::size_t low = 0;
    // Binary search over the prefix widths. The middle is rounded up so that low always advances:
    // with low 3 and high 4 it tries 4, where rounding down would try 3 forever.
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
        // Past the middle of a character the position after it is nearer. For a character from 30
        // to 38, x = 35 gives 5 > 4 and goes after it, while x = 34 stays before.
        if (x - before > (after - before) / 2) {
            ++count;
        }
    }
    // A position between the two halves of a surrogate pair would let the caret or a copy split
    // one character, so it moves back before the pair.
    if (count > 0 && count < text.size() && IS_LOW_SURROGATE(text[count])) {
        --count;
    }
    return start + count;
}

// The character position nearest to a point of the view, clamped to the text.
std::size_t position_at(HWND view, const view_state& state, POINT point) {
    const int row_pixels = point.y - state.padding;
    // Division that rounds down, also above the text: with lines of 16 pixels, -1 to -16 give row
    // -1 and -17 gives -2. Plain division would turn -1 into row 0.
    const std::int64_t row = row_pixels >= 0 ? row_pixels / state.line_height
                                             : -1 - (-row_pixels - 1) / state.line_height;
    // The sum is signed so that a row above the first line clamps to 0. The upper bound relies on
    // there being at least one line.
    const auto line = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(state.top) + row, 0,
                                 static_cast<std::int64_t>(state.lines.count()) - 1));
    return position_in_line(view, state, line, point.x - state.padding + state.left);
}

// Puts the system caret where the caret is, or out of sight when its line is.
void place_caret(HWND view, const view_state& state) {
    // Without the focus the system caret may belong to another window of this thread, and
    // SetCaretPos would move that one.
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
        // Moving it outside the client area avoids HideCaret, whose calls add up and would each
        // need a matching ShowCaret.
        SetCaretPos(-state.line_height * 4, -state.line_height * 4);
    }
}

// Draws the characters from from up to, but not including, to. It gets the whole line rather than
// the piece, because a tab's width depends on what stands before it.
void draw_run(HDC dc, int origin, int y, std::wstring_view line, std::size_t from, std::size_t to,
              int line_height, bool selected) {
    if (from >= to) {
        return;
    }
    const int x = origin + extent(dc, line, from);
    if (selected) {
        const RECT band{x, y, origin + extent(dc, line, to), y + line_height};
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    // Tab stops count from the start of the line, as in the extent above.
    TabbedTextOutW(dc, x, y, line.data() + from, static_cast<int>(to - from), 0, nullptr, origin);
}

void paint_lines(HWND view, view_state& state) {
    const paint_scope target(view);
    const int width = client_width(view);
    const int height = client_height(view);
    // Everything is drawn off screen and copied over in one step, so the cleared background never
    // shows as flicker.
    const off_screen canvas(target.get(), width, height);
    const HDC dc = canvas.get();
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ previous_font = SelectObject(dc, state.font);
    SetBkMode(dc, TRANSPARENT);

    const auto [selected_from, selected_to] = selection(state);
    const int origin = state.padding - state.left;
    int widest = state.widest;
    // Goes on until a row starts below the client area, so a line only partly in sight is drawn
    // too, though rows_in_sight leaves it out.
    for (std::size_t line = state.top, row = 0;
         line < state.lines.count() &&
         state.padding + static_cast<int>(row) * state.line_height < height;
         ++line, ++row) {
        const std::size_t start = state.lines.start(line);
        const std::size_t end = state.lines.end(line);
        const std::wstring_view text = state.lines.line(line);
        const int y = state.padding + static_cast<int>(row) * state.line_height;
        // Cuts the selection down to this line: for a line from 100 to 120 and a selection from
        // 110 to 300, from is 10 and to is 20. If the selection lies wholly before or after the
        // line, from equals to and the middle run draws nothing.
        const std::size_t from = std::clamp(selected_from, start, end) - start;
        const std::size_t to = std::clamp(selected_to, start, end) - start;
        draw_run(dc, origin, y, text, 0, from, state.line_height, false);
        draw_run(dc, origin, y, text, from, to, state.line_height, true);
        draw_run(dc, origin, y, text, to, text.size(), state.line_height, false);
        const int text_width = extent(dc, text, text.size());
        // A selected line break shows as a little band after the line, as in an edit control.
        if (selected_from <= end && selected_to > end && state.lines.ends_with_break(line)) {
            const RECT band{origin + text_width, y, origin + text_width + state.letter_width / 2,
                            y + state.line_height};
            FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        widest = std::max(widest, text_width);
    }
    SelectObject(dc, previous_font);
    BitBlt(target.get(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // A wider line came into sight, so the horizontal range grows. It does not shrink again until
    // measure_font starts afresh, which keeps the bar steady while scrolling back.
    if (widest > state.widest) {
        state.widest = widest;
        update_scroll_bars(view, state);
    }
}

// The caret comes last, since scrolling and a changed range alter where its line stands in the
// view.
void paint(HWND view, view_state& state) {
    paint_lines(view, state);
    place_caret(view, state);
}

// Offsets past the end become the end. It neither scrolls nor touches caret_column; move_caret
// does both for the keys.
void set_selection(HWND view, view_state& state, std::size_t anchor, std::size_t caret) {
    state.anchor = std::min(anchor, state.lines.text().size());
    state.caret = std::min(caret, state.lines.text().size());
    InvalidateRect(view, nullptr, FALSE);
    place_caret(view, state);
}

// With nothing selected the clipboard keeps what it holds.
void copy_selection(HWND view, const view_state& state) {
    const auto [from, to] = selection(state);
    if (from != to && !copy_to_clipboard(view, state.lines.text().substr(from, to - from))) {
        MessageBeep(MB_ICONWARNING);
    }
}

// Serves both bars with one switch, because the horizontal codes have the same values as the
// vertical ones (SB_LINELEFT is SB_LINEUP, SB_LEFT is SB_TOP). Positions are lines for the
// vertical bar and pixels for the horizontal one.
void on_scroll(HWND view, view_state& state, int bar, WPARAM wparam) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(view, bar, &info);
    const bool vertical = bar == SB_VERT;
    const std::int64_t now = vertical ? static_cast<std::int64_t>(state.top) : state.left;
    const std::int64_t step = vertical ? 1 : state.letter_width * 4;
    // A vertical page is one line less than the view shows, so that with 12 rows it moves 11 and
    // one line stays in sight for the reader.
    const std::int64_t page =
        vertical ? std::max<std::int64_t>(1, static_cast<std::int64_t>(info.nPage) - 1)
                 : std::max<std::int64_t>(1, static_cast<std::int64_t>(info.nPage));
    std::int64_t wanted = now;
    switch (LOWORD(wparam)) {
    case SB_LINEUP:
        wanted = now - step;
        break;
    case SB_LINEDOWN:
        wanted = now + step;
        break;
    case SB_PAGEUP:
        wanted = now - page;
        break;
    case SB_PAGEDOWN:
        wanted = now + page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        // The 32-bit position: the one in wparam has only 16 bits.
        wanted = info.nTrackPos;
        break;
    case SB_TOP:
        wanted = 0;
        break;
    case SB_BOTTOM:
        // Beyond the end on purpose; scroll_to brings it back to the last position.
        wanted = INT32_MAX;
        break;
    default:
        return;
    }
    if (vertical) {
        scroll_to(view, state, wanted, state.left);
    } else {
        scroll_to(view, state, static_cast<std::int64_t>(state.top),
                  static_cast<int>(std::clamp<std::int64_t>(wanted, 0, INT32_MAX)));
    }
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
        // The same sideways: x = 500 in a room of 394 pixels gives left 107, which puts the caret
        // on the last pixel column inside the padding.
        left = x - room + 1;
    }
    scroll_to(view, state, top, left);
}

// Moves the caret, the selection's other end staying put when it extends, and keeps it in sight.
void move_caret(HWND view, view_state& state, std::size_t to, bool extend, bool keep_column) {
    // Any move other than up or down forgets the kept column, so the next Up or Down measures it
    // from the new place.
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

// The keys move the caret as in a read-only edit control; with Shift they extend the selection.
void on_key(HWND view, view_state& state, WPARAM key) {
    const auto page =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(rows_in_sight(view, state)) - 1);
    // GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const auto [from, to] = selection(state);
    const std::size_t line = state.lines.line_of(state.caret);
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        const bool by_page = key == VK_PRIOR || key == VK_NEXT;
        const std::int64_t lines =
            (key == VK_UP || key == VK_PRIOR ? -1 : 1) * (by_page ? page : 1);
        if (by_page) {
            scroll_by(view, state, lines); // the text moves a page with the caret
        }
        // position_lines_away is evaluated before move_caret runs, so the column it stores is
        // there to be kept.
        move_caret(view, state, position_lines_away(view, state, lines), shift, true);
        break;
    }
    case VK_LEFT:
        // Without Shift a selection first collapses to its near end, and the caret goes no
        // further; Right does the same with the other end.
        move_caret(view, state, !shift && from != to ? from : state.lines.before(state.caret),
                   shift, false);
        break;
    case VK_RIGHT:
        move_caret(view, state, !shift && from != to ? to : state.lines.after(state.caret), shift,
                   false);
        break;
    case VK_HOME:
        move_caret(view, state, control ? 0 : state.lines.start(line), shift, false);
        break;
    case VK_END:
        move_caret(view, state, control ? state.lines.text().size() : state.lines.end(line), shift,
                   false);
        break;
    default:
        break;
    }
}

void on_wheel(HWND view, view_state& state, int delta) {
    // The value used if the system's setting cannot be read.
    UINT lines_per_notch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines_per_notch, 0);
    state.wheel_rest += delta;
    // Fine wheels send parts of a notch, which add up: three movements of 50 make 150, so one
    // notch scrolls and 30 is left for the next time.
    const int notches = state.wheel_rest / WHEEL_DELTA;
    state.wheel_rest -= notches * WHEEL_DELTA;
    if (notches == 0) {
        return;
    }
    const std::int64_t lines = lines_per_notch == WHEEL_PAGESCROLL
                                   ? static_cast<std::int64_t>(rows_in_sight(view, state))
                                   : lines_per_notch;
    // A positive delta means the wheel turned away from the user, which scrolls towards the start,
    // hence the minus sign.
    scroll_by(view, state, -notches * lines);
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

// These macros keep the sign. While the mouse is captured it can be left of or above the view, and
// LOWORD would turn -1 into 65535.
POINT point_of(LPARAM lparam) {
    return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

// capacity includes the terminating NUL, while the result does not: room for 5 takes 4 characters
// of a longer text and returns 4.
LRESULT copy_text(const view_state& state, WPARAM capacity, LPARAM buffer) {
    if (capacity == 0 || buffer == 0) {
        return 0;
    }
    const std::size_t count = std::min<std::size_t>(capacity - 1, state.lines.text().size());
    auto* target = reinterpret_cast<wchar_t*>(buffer);
    std::copy_n(state.lines.text().data(), count, target);
    target[count] = L'\0';
    return static_cast<LRESULT>(count);
}

LRESULT handle(HWND view, view_state& state, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case set_text_message:
        // lparam points to the caller's string_view, which is valid only while the message is
        // being handled. The positions below are reset because they belonged to the previous text.
        state.lines = text_lines(*reinterpret_cast<const std::wstring_view*>(lparam));
        state.top = 0;
        state.left = 0;
        state.anchor = state.caret = 0;
        // Without a font there is nothing to measure with; WM_SETFONT then does the measuring when
        // it comes.
        if (state.font != nullptr) {
            measure_font(view, state);
        }
        update_scroll_bars(view, state);
        InvalidateRect(view, nullptr, FALSE);
        return 0;
    case line_count_message:
        return static_cast<LRESULT>(state.lines.count());
    case top_line_message:
        return static_cast<LRESULT>(state.top);
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wparam);
        measure_font(view, state);
        update_scroll_bars(view, state);
        if (LOWORD(lparam) != 0) {
            InvalidateRect(view, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.font);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(state.lines.text().size());
    case WM_GETTEXT:
        return copy_text(state, wparam, lparam);
    case WM_SETTEXT:
        return FALSE; // the text comes with set_text_view_text, which does not copy it
    case EM_GETSEL: {
        const auto [from, to] = selection(state);
        if (wparam != 0) {
            *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(from);
        }
        if (lparam != 0) {
            *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(to);
        }
        // The two halves of the result hold 16 bits each, so larger positions give -1 and the
        // caller has to read them through the pointers.
        return from > 0xFFFF || to > 0xFFFF ? -1 : MAKELRESULT(from, to);
    }
    case EM_SETSEL: {
        const auto start = static_cast<INT_PTR>(wparam);
        // As with an edit control, a start of -1 drops the selection, here at the caret, and an
        // end of -1 means the end of the text, so 0 and -1 select all of it.
        if (start < 0) {
            set_selection(view, state, state.caret, state.caret);
        } else {
            const std::size_t end =
                lparam < 0 ? state.lines.text().size() : static_cast<std::size_t>(lparam);
            set_selection(view, state, static_cast<std::size_t>(start), end);
        }
        return 0;
    }
    case WM_COPY:
        copy_selection(view, state);
        return 0;
    case WM_GETDLGCODE:
        // Arrows and characters come here; Enter, Esc and Tab stay with the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CHAR:
        if (wparam == 0x03) { // Ctrl+C
            copy_selection(view, state);
        } else if (wparam == 0x01) { // Ctrl+A
            set_selection(view, state, 0, state.lines.text().size());
        }
        return 0;
    case WM_KEYDOWN:
        on_key(view, state, wparam);
        return 0;
    case WM_MOUSEWHEEL:
        on_wheel(view, state, GET_WHEEL_DELTA_WPARAM(wparam));
        return 0;
    case WM_VSCROLL:
        on_scroll(view, state, SB_VERT, wparam);
        return 0;
    case WM_HSCROLL:
        on_scroll(view, state, SB_HORZ, wparam);
        return 0;
    case WM_SETFOCUS: {
        UINT caret_width = 1;
        SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caret_width, 0);
        // A caret is made each time the focus arrives, as high as a line of the current font. It
        // starts out hidden, so it can be placed before ShowCaret makes it visible.
        state.has_caret = CreateCaret(view, nullptr, static_cast<int>(std::max(1U, caret_width)),
                                      state.line_height) != FALSE;
        place_caret(view, state);
        ShowCaret(view);
        return 0;
    }
    case WM_KILLFOCUS:
        if (state.has_caret) {
            DestroyCaret();
            state.has_caret = false;
        }
        return 0;
    case WM_LBUTTONDOWN: {
        // Taking the focus first creates the caret, so that set_selection below can already place
        // it.
        SetFocus(view);
        state.caret_column = -1;
        const std::size_t at = position_at(view, state, point_of(lparam));
        set_selection(view, state, (wparam & MK_SHIFT) != 0 ? state.anchor : at, at);
        state.dragging = true;
        state.drag_point = point_of(lparam);
        // The capture keeps mouse messages coming when the pointer leaves the view, which the
        // scrolling in drag_to depends on.
        SetCapture(view);
        SetTimer(view, drag_scroll_timer, drag_scroll_interval_ms, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state.dragging) {
            drag_to(view, state, point_of(lparam));
        }
        return 0;
    case WM_TIMER:
        // The mouse held still outside the view: keep scrolling towards it.
        if (wparam == drag_scroll_timer && state.dragging) {
            const POINT point = state.drag_point;
            if (point.y < 0 || point.y >= client_height(view) || point.x < 0 ||
                point.x >= client_width(view)) {
                drag_to(view, state, point);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.dragging) {
            drag_to(view, state, point_of(lparam));
            // This sends WM_CAPTURECHANGED to the view, and that case ends the drag.
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // The drag ends here alone, so the timer also stops when the system or another window
        // takes the capture without a button release.
        state.dragging = false;
        KillTimer(view, drag_scroll_timer);
        return 0;
    case WM_SIZE:
        // A larger view lowers highest_top and furthest_left, so top and left may have to move
        // back.
        update_scroll_bars(view, state);
        InvalidateRect(view, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers all of it
    case WM_PAINT:
        paint(view, state);
        return 0;
    default:
        return DefWindowProcW(view, message, wparam, lparam);
    }
}

LRESULT CALLBACK view_procedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        // Owned by the window from here on and freed at WM_NCDESTROY.
        SetWindowLongPtrW(view, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(std::make_unique<view_state>().release()));
        return DefWindowProcW(view, message, wparam, lparam);
    }
    if (message == WM_NCDESTROY) {
        // Frees the state on leaving this block, after the default handling. The user data is
        // cleared first, so a message that still arrives finds null and not a freed state.
        const std::unique_ptr<view_state> owned(state_of(view));
        SetWindowLongPtrW(view, GWLP_USERDATA, 0);
        return DefWindowProcW(view, message, wparam, lparam);
    }
    view_state* state = state_of(view);
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE.
    if (state == nullptr) {
        return DefWindowProcW(view, message, wparam, lparam);
    }
    try {
        return handle(view, *state, message, wparam, lparam);
    } catch (const std::exception&) {
        // A window procedure must not throw through the system's code; a failed paint or
        // measurement leaves the view as it was, and the user hears that something failed.
        MessageBeep(MB_ICONWARNING);
        // Windows sends WM_PAINT for as long as part of the window is invalid, so an unvalidated
        // failure would repeat, with its beep, without end.
        if (message == WM_PAINT) {
            ValidateRect(view, nullptr);
        }
        return 0;
    }
}

} // namespace

// May be called more than once: a class already registered for this module is left as it is.
// Throws system_failure when registration fails.
void register_text_view_class() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (GetClassInfoExW(instance, text_view_class, &window_class) != FALSE) {
        return;
    }
    // The query above was given this structure to fill, so it is set up anew. No background brush
    // is needed, as the view paints its whole client area.
    window_class = WNDCLASSEXW{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = view_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    window_class.lpszClassName = text_view_class;
    if (RegisterClassExW(&window_class) == 0) {
        throw system_failure(GetLastError());
    }
}

// SendMessageW returns only after the view has handled the message, so passing the address of a
// parameter works. The characters are not copied and must stay valid for as long as the view shows
// them.
void set_text_view_text(HWND view, std::wstring_view text) {
    SendMessageW(view, set_text_message, 0, reinterpret_cast<LPARAM>(&text));
}

std::size_t text_view_line_count(HWND view) {
    return static_cast<std::size_t>(SendMessageW(view, line_count_message, 0, 0));
}

// Counts from 0, and is the line after clamping, so in a text that fits the view whole it is 0.
std::size_t text_view_top_line(HWND view) {
    return static_cast<std::size_t>(SendMessageW(view, top_line_message, 0, 0));
}

} // namespace exe_packer::win32
