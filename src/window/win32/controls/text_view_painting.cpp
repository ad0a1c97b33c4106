#include "controls/shown_units.h"
#include "controls/text_view_state.h"
#include "platform/device_context.h"
#include "platform/text_conversion.h"
#include "platform/text_metrics.h"

#include <algorithm>

namespace exe_packer::win32::text_view_detail {
namespace {

// The last line stops at the bottom of the view: 100 lines with 30 rows give 70. The comparison
// keeps the unsigned subtraction from wrapping when all lines fit.
std::size_t highest_top(HWND view, const view_state& state) {
    const std::size_t rows = rows_in_sight(view, state);
    return state.lines.count() > rows ? state.lines.count() - rows : 0;
}

// Padding counts on both sides: a widest line of 1000 pixels, padding of 4 and a client width of
// 400 give 608.
int furthest_left(HWND view, const view_state& state) {
    return std::max(0, state.widest + 2 * state.padding - client_width(view));
}

// Draws characters from..to of a line. The origin is where the line itself starts, negative when
// scrolled far enough right, and x is found by measuring everything before the run, so the runs of
// a line join up.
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
    const off_screen canvas(target.get(), width, height);
    const HDC dc = canvas.get();
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    const HGDIOBJ previous_font = SelectObject(dc, state.font);
    SetBkMode(dc, TRANSPARENT);

    const auto [selected_from, selected_to] = selection(state);
    const int origin = state.padding - state.left;
    int widest = state.widest;
    for (std::size_t line = state.top, row = 0;
         line < state.lines.count() &&
         state.padding + static_cast<int>(row) * state.line_height < height;
         ++line, ++row) {
        const std::size_t start = state.lines.start(line);
        const std::size_t end = state.lines.end(line);
        const std::string_view bytes = state.lines.line(line);
        const std::wstring text = wide_line(state, line);
        const int y = state.padding + static_cast<int>(row) * state.line_height;
        // The selection's ends in this line, in UTF-16 units of it.
        const std::size_t from =
            shown_units(bytes.substr(0, std::clamp(selected_from, start, end) - start), false);
        const std::size_t to =
            shown_units(bytes.substr(0, std::clamp(selected_to, start, end) - start), false);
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
    if (widest > state.widest) {
        state.widest = widest;
        update_scroll_bars(view, state);
    }
}

} // namespace

int extent(HDC dc, std::wstring_view text, std::size_t count) {
    if (count == 0) {
        return 0;
    }
    // The low word of the result is the width, the high word the height.
    return LOWORD(GetTabbedTextExtentW(dc, text.data(), static_cast<int>(count), 0, nullptr));
}

std::wstring wide_line(const view_state& state, std::size_t line) {
    return to_utf16(state.lines.line(line));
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

// With a height of 610, padding of 4 and lines of 20 pixels, 602 / 20 gives 30. measure_font keeps
// the line height at 1 or more, so the division holds.
std::size_t rows_in_sight(HWND view, const view_state& state) {
    return static_cast<std::size_t>(
        std::max(1, (client_height(view) - 2 * state.padding) / state.line_height));
}

void update_scroll_bars(HWND view, view_state& state) {
    // The position is limited before it is reported, as the text, font or size may have just
    // changed.
    state.top = std::min(state.top, highest_top(view, state));
    state.left = std::clamp(state.left, 0, furthest_left(view, state));
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof(vertical);
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMax is the last line's index, so there must be at least one line. Windows lets the thumb
    // reach nMax - nPage + 1: for 100 lines and 30 rows that is 99 - 30 + 1 = 70, the same as
    // highest_top.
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

void scroll_to(HWND view, view_state& state, std::int64_t top, int left) {
    const auto highest = static_cast<std::int64_t>(highest_top(view, state));
    const auto new_top = static_cast<std::size_t>(std::clamp<std::int64_t>(top, 0, highest));
    const int new_left = std::clamp(left, 0, furthest_left(view, state));
    // A position that doesn't change costs no repaint. After a change the caret follows in paint,
    // which calls place_caret.
    if (new_top != state.top || new_left != state.left) {
        state.top = new_top;
        state.left = new_left;
        update_scroll_bars(view, state);
        InvalidateRect(view, nullptr, FALSE);
    }
}

void scroll_by(HWND view, view_state& state, std::int64_t lines, int pixels) {
    scroll_to(view, state, static_cast<std::int64_t>(state.top) + lines, state.left + pixels);
}

void measure_font(HWND view, view_state& state) {
    const TEXTMETRICW metrics = text_metrics_of(view, state.font);
    state.line_height = std::max<int>(1, metrics.tmHeight);
    state.letter_width = std::max(1, average_character_width(view, state.font));
    state.padding = std::max(1, state.letter_width / 2);
    // The scroll range starts from the line with the most characters and grows as wider lines
    // come into sight: measuring every line is what makes an edit control slow.
    const std::wstring longest = to_utf16(state.lines.longest());
    const font_dc dc(view, state.font);
    state.widest = extent(dc.get(), longest, longest.size());
}

void paint(HWND view, view_state& state) {
    paint_lines(view, state);
    // Comes after the lines, since painting may have changed the scroll position through
    // update_scroll_bars.
    place_caret(view, state);
}

void on_scroll(HWND view, view_state& state, int bar, WPARAM wparam) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(view, bar, &info);
    const bool vertical = bar == SB_VERT;
    const std::int64_t now = vertical ? static_cast<std::int64_t>(state.top) : state.left;
    const std::int64_t step = vertical ? 1 : state.letter_width * 4;
    // A vertical page keeps one line of the old view in sight: 30 rows move by 29. A horizontal
    // page is the full width in pixels.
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
        // Simply past the end; scroll_to brings it back to the last position.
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

void on_wheel(HWND view, view_state& state, int delta) {
    UINT lines_per_notch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines_per_notch, 0);
    state.wheel_rest += delta;
    // Fine wheels send parts of a notch, which add up here: three deltas of 50 make 150, so one
    // notch of 120 is used and 30 is kept. Division rounds towards zero, so scrolling the other
    // way keeps -30.
    const int notches = state.wheel_rest / WHEEL_DELTA;
    state.wheel_rest -= notches * WHEEL_DELTA;
    if (notches == 0) {
        return;
    }
    const std::int64_t lines = lines_per_notch == WHEEL_PAGESCROLL
                                   ? static_cast<std::int64_t>(rows_in_sight(view, state))
                                   : lines_per_notch;
    // A positive delta means the wheel turned away from the user, which moves towards the start of
    // the text.
    scroll_by(view, state, -notches * lines);
}

} // namespace exe_packer::win32::text_view_detail
