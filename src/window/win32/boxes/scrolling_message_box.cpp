#include "boxes/scrolling_message_box.h"

#include "boxes/report_font.h"
#include "control_classes.h"
#include "controls/shown_units.h"
#include "controls/text_view.h"
#include "packaging/box_size.h"
#include "packaging/outcome.h"
#include "platform/dpi_metrics.h"
#include "platform/message_font.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"
#include "platform/text_metrics.h"
#include "platform/unique_handle.h"

#include <algorithm>
#include <commctrl.h>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer::win32 {
namespace {

// Up to this many characters the text goes into an edit control, which screen readers and the
// keyboard know best; beyond it the edit control's wrapping of the whole text takes seconds, and
// the text goes into a view that draws only the lines in sight.
constexpr std::size_t most_characters_for_edit = std::size_t{256} * 1024;

struct box_state {
    const wchar_t* icon = nullptr;
    // The box's texts, for the controls and for Ctrl+C. content.message holds the whole message
    // with CR LF line ends, as the edit control wants it; the first line shown as the heading,
    // when there is one: message[0, heading) is the heading, and the report (content.report)
    // holds the message from body on. A report for the text view stays in UTF-8 where the core
    // holds it (content.report_utf8), and message holds only the heading and its CR LF.
    box_content content;
    std::size_t heading = 0;
    std::size_t body = 0;
    unique_font font;
    box_text text = box_text::own_words;
    unique_font report_font;    // for a tool's report; otherwise the report has font
    std::exception_ptr failure; // why the box could not be laid out

    [[nodiscard]] HFONT font_of_report() const {
        return report_font ? report_font.get() : font.get();
    }
};

// Roughly how many average Latin letters wide a character is drawn: the wide scripts of East
// Asia about two, everything else one.
int width_in_letters(wchar_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                   (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                   (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                   (c >= 0xFFE0 && c <= 0xFFE6)
               ? 2
               : 1;
}

// How many rows the text takes in an edit control whose lines are width wide, from cheap facts:
// each line wrapped at the font's average letter width. Measuring the whole text with DrawText
// costs more than the edit control's own wrapping of it, so it is not done; the count stops
// once it passes most, all that the box needs.
int estimated_rows(HWND window, HFONT font, std::wstring_view text, int width, int most) {
    const std::int64_t letters_per_row =
        std::max(1, width / std::max(1, average_character_width(window, font)));
    std::int64_t rows = 0;
    std::int64_t letters = 0;
    const auto end_line = [&] {
        rows += 1 + std::max<std::int64_t>(0, letters - 1) / letters_per_row;
    };
    for (const wchar_t c : text) {
        if (c == L'\n') {
            end_line();
            letters = 0;
            if (rows > most) {
                return most;
            }
        } else if (c != L'\r') {
            letters += width_in_letters(c);
        }
    }
    end_line();
    return static_cast<int>(std::min<std::int64_t>(most, rows));
}

// The lines of the text view, which splits its text into lines whatever its width; at most most.
int view_rows(HWND view, int most) {
    return static_cast<int>(std::min<LRESULT>(SendMessageW(view, EM_GETLINECOUNT, 0, 0), most));
}

// The box's controls, made before they are measured and placed.
struct box_controls {
    HWND icon = nullptr;
    HWND heading = nullptr; // none for a message of one line
    HWND report = nullptr;  // an edit control, or the text view for a very long report
    bool in_edit = true;
    std::vector<HWND> buttons;
};

box_controls make_controls(HWND box, const box_state& state, HFONT font) {
    const HFONT report_font = state.font_of_report();
    box_controls made;
    made.icon = make_box_control(box, L"STATIC", nullptr, SS_ICON, 0, scrolling_box_icon_id, font);
    SendMessageW(made.icon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, state.icon)),
                 0);
    if (state.heading != 0) {
        // The heading on one line; a heading too long for it ends in an ellipsis.
        const std::wstring heading = state.content.message.substr(0, state.heading);
        made.heading = make_box_control(box, L"STATIC", heading.c_str(),
                                        SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0,
                                        scrolling_box_heading_id, font);
    }
    made.in_edit = state.content.report_utf8.empty();
    made.report =
        made.in_edit
            ? make_box_control(box, L"EDIT", nullptr,
                               ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL |
                                   WS_TABSTOP | ES_NOHIDESEL,
                               WS_EX_CLIENTEDGE, scrolling_box_text_id, report_font)
            : make_box_control(box, text_view_class, nullptr, WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                               WS_EX_CLIENTEDGE, scrolling_box_text_id, report_font);
    if (made.in_edit) {
        SendMessageW(made.report, EM_SETLIMITTEXT, 0, 0);
    } else {
        // The view splits its text into lines at once, whatever its width, and is measured by
        // them. It shows the report where the box holds it, without a copy of its own.
        SendMessageW(made.report, text_view_show_text, 0,
                     reinterpret_cast<LPARAM>(&state.content.report_utf8));
    }
    made.buttons = make_box_buttons(box, state.content, font);
    copy_box_on_ctrl_c(made.report, state.content);
    return made;
}

// Where the box's parts stand, in pixels of its client area, and how large its window is.
struct box_measures {
    RECT work{};
    int margin = 0;
    int icon_size = 0;
    int heading_height = 0;
    int heading_gap = 0;
    SIZE report{};
    SIZE button_row{};
    SIZE client{};
    SIZE window{};
};

// The frame the box's window adds to its client area.
SIZE frame_of(HWND box, UINT dpi) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
    const auto extended_style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, style, FALSE, extended_style, dpi);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// What the box's size is made from (packaging/box_size.h): the report's font, the edges and
// scroll bars of its control, and the rest of the box around it.
scrolling_box_measures measures_of(HWND box, const box_state& state, const box_controls& made,
                                   const box_measures& at, SIZE frame, UINT dpi) {
    const HFONT font = state.font_of_report();
    // The edit control's own margins inside its edges.
    const int inside = 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi) + scale_for_dpi(8, dpi);
    const int vertical_bar = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    // The edit control wraps its lines; the text view scrolls them sideways.
    const int horizontal_bar = made.in_edit ? 0 : GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
    return {{static_cast<int>(at.work.right - at.work.left),
             static_cast<int>(at.work.bottom - at.work.top)},
            average_character_width(box, font),
            std::max<int>(1, text_metrics_of(box, font).tmHeight),
            {inside + vertical_bar, inside + horizontal_bar},
            {3 * at.margin + at.icon_size + static_cast<int>(frame.cx),
             3 * at.margin + at.heading_height + at.heading_gap +
                 static_cast<int>(at.button_row.cy) + static_cast<int>(frame.cy)},
            static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI};
}

box_measures measure(HWND box, const box_state& state, const box_controls& made) {
    const UINT dpi = dpi_of(box);
    const auto px = [dpi](int value) { return scale_for_dpi(value, dpi); };
    const HWND owner = GetWindow(box, GW_OWNER);
    const SIZE frame = frame_of(box, dpi);
    box_measures at;
    at.work = work_area_of(owner != nullptr ? owner : box);
    at.margin = px(11);
    at.icon_size = GetSystemMetricsForDpi(SM_CXICON, dpi);
    at.heading_height =
        made.heading == nullptr ? 0 : text_metrics_of(box, state.font.get()).tmHeight;
    at.heading_gap = made.heading == nullptr ? 0 : px(7);
    at.button_row = box_buttons_extent(made.buttons, dpi);
    const scrolling_box_size fitted = fit_scrolling_box(
        measures_of(box, state, made, at, frame, dpi), [&](int line_width, int most) {
            return made.in_edit ? estimated_rows(box, state.font_of_report(), state.content.report,
                                                 line_width, most)
                                : view_rows(made.report, most);
        });
    at.report = {fitted.text.width, fitted.text.height};
    at.client.cx = std::max<int>(at.margin + at.icon_size + at.margin + at.report.cx + at.margin,
                                 at.button_row.cx + 2 * at.margin);
    at.client.cy = at.margin + at.heading_height + at.heading_gap + at.report.cy + at.margin +
                   at.button_row.cy + at.margin;
    at.window = {at.client.cx + frame.cx, at.client.cy + frame.cy};
    return at;
}

void place(const box_controls& made, const box_measures& at, UINT dpi) {
    const int text_left = at.margin + at.icon_size + at.margin;
    MoveWindow(made.icon, at.margin, at.margin, at.icon_size, at.icon_size, FALSE);
    if (made.heading != nullptr) {
        MoveWindow(made.heading, text_left, at.margin, at.report.cx, at.heading_height, FALSE);
    }
    MoveWindow(made.report, text_left, at.margin + at.heading_height + at.heading_gap, at.report.cx,
               at.report.cy, FALSE);
    place_box_buttons(made.buttons, at.client.cx - at.margin,
                      at.client.cy - at.margin - at.button_row.cy, dpi);
}

// The edit's text goes in once the edit has its final width, so that it is wrapped only once.
// A report ends with its cause: the box opens at its last line, the caret after it.
void fill_to_its_end(const box_state& state, const box_controls& made) {
    const std::wstring_view report = state.content.report;
    if (made.in_edit) {
        SetWindowTextW(made.report, report.data());
    }
    // The view takes a position past its end as its end, without counting its text.
    const auto end = made.in_edit ? static_cast<WPARAM>(report.size()) : WPARAM{INT32_MAX};
    SendMessageW(made.report, EM_SETSEL, end, static_cast<LPARAM>(end));
    if (made.in_edit) {
        SendMessageW(made.report, EM_SCROLLCARET, 0, 0);
    } else {
        SendMessageW(made.report, WM_VSCROLL, SB_BOTTOM, 0);
    }
}

// Makes the controls and sizes the box to its text, inside the owner's work area.
void lay_out(HWND box, box_state& state) {
    const UINT dpi = dpi_of(box);
    state.font = create_message_font(dpi);
    if (state.text == box_text::tool_report) {
        state.report_font = create_report_font(box, dpi);
    }
    const box_controls made = make_controls(box, state, state.font.get());
    const box_measures at = measure(box, state, made);
    place(made, at, dpi);
    fill_to_its_end(state, made);
    place_box(box, at.work, at.window.cx, at.window.cy);
    SetFocus(made.buttons.front());
}

INT_PTR CALLBACK box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    if (const auto handled = handle_box_message<box_state, lay_out>(box, message, wparam, lparam)) {
        return *handled;
    }
    switch (message) {
    case WM_CTLCOLORSTATIC:
        // The read-only edit on the window's own background, as a message's text is.
        if (GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) == scrolling_box_text_id) {
            SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
            SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
            return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// A report short enough for the edit control, which wants it in UTF-16 with CR LF line ends.
std::size_t show_in_edit(HWND owner, const wchar_t* icon, std::wstring title, std::wstring message,
                         std::vector<std::wstring> buttons, box_text text) {
    box_state state{};
    state.icon = icon;
    state.text = text;
    state.content.title = std::move(title);
    state.content.buttons = std::move(buttons);
    if (const auto parts = split_heading(std::wstring_view(message));
        parts.heading.size() < message.size()) {
        // The heading has no line end of its own, so it stands as it is at the start of the
        // message, before a CR LF.
        state.heading = parts.heading.size();
        state.body = state.heading + 2;
    }
    state.content.message = with_crlf_line_ends(std::move(message));
    state.content.report = std::wstring_view(state.content.message).substr(state.body);
    return run_box_dialog(owner, state.content.title, box_procedure,
                          reinterpret_cast<LPARAM>(&state), state.failure);
}

} // namespace

std::size_t show_scrolling_message_box(HWND owner, const wchar_t* icon, std::wstring title,
                                       std::string_view message, std::vector<std::wstring> buttons,
                                       box_text text) {
    const auto parts = split_heading(message);
    const bool has_heading = parts.heading.size() < message.size();
    const std::string_view report = has_heading ? parts.body : message;
    if (report.size() <= most_characters_for_edit ||
        shown_units(report, true) <= most_characters_for_edit) {
        return show_in_edit(owner, icon, std::move(title), to_utf16(message), std::move(buttons),
                            text);
    }
    box_state state{};
    state.icon = icon;
    state.text = text;
    state.content.title = std::move(title);
    state.content.buttons = std::move(buttons);
    if (has_heading) {
        state.content.message = to_utf16(parts.heading) + L"\r\n";
        state.heading = parts.heading.size() == 0 ? 0 : state.content.message.size() - 2;
    }
    state.content.report_utf8 = report;
    return run_box_dialog(owner, state.content.title, box_procedure,
                          reinterpret_cast<LPARAM>(&state), state.failure);
}

} // namespace exe_packer::win32
