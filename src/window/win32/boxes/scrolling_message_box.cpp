#include "boxes/scrolling_message_box.h"

#include "boxes/text_view.h"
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
    // The box as the core made it, for Ctrl+C, with its buttons and its report.
    box_content content;
    std::wstring title;
    std::wstring text; // the whole message, CR LF line ends, as the edit control wants
    // The first line shown as the heading, when there is one: text[0, heading) is the
    // heading, and the scrolling part holds text from body on.
    std::size_t heading = 0;
    std::size_t body = 0;
    unique_font font;
    std::exception_ptr failure; // why the box could not be laid out

    [[nodiscard]] std::wstring_view body_text() const {
        return std::wstring_view(text).substr(body);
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

// The height the text wants in an edit control of this width, from cheap facts: each line
// wrapped at the font's average letter width, at the font's line height. Measuring the whole
// text with DrawText costs more than the edit control's own wrapping of it, so it is not done;
// the count stops once it passes most, all that a long report needs.
int estimated_text_height(HWND window, HFONT font, std::wstring_view text, int width, int most) {
    const std::int64_t line_height = std::max<int>(1, text_metrics_of(window, font).tmHeight);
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
            if (rows > most / line_height) {
                return most;
            }
        } else if (c != L'\r') {
            letters += width_in_letters(c);
        }
    }
    end_line();
    return static_cast<int>(std::min<std::int64_t>(most, rows * line_height));
}

// The height the text view wants for its lines and its horizontal scroll bar, at most most.
int view_text_height(HWND window, HFONT font, HWND view, int most) {
    const std::int64_t line_height = std::max<int>(1, text_metrics_of(window, font).tmHeight);
    const std::int64_t lines = static_cast<std::int64_t>(
        std::min<std::size_t>(text_view_line_count(view), static_cast<std::size_t>(most)));
    const int scroll_bar = GetSystemMetricsForDpi(SM_CYHSCROLL, dpi_of(window));
    return static_cast<int>(std::min<std::int64_t>(most, lines * line_height + scroll_bar));
}

// Makes the controls and sizes the box to its text, inside the owner's work area.
void lay_out(HWND box, box_state& state) {
    const UINT dpi = dpi_of(box);
    state.font = create_message_font(dpi);
    const HFONT font = state.font.get();
    const auto px = [dpi](int value) { return scale_for_dpi(value, dpi); };

    const HICON icon = LoadIconW(nullptr, state.icon);
    const HWND icon_control =
        make_box_control(box, L"STATIC", nullptr, SS_ICON, 0, scrolling_box_icon_id, font);
    SendMessageW(icon_control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    // The heading on one line; a heading too long for it ends in an ellipsis.
    const std::wstring heading_text = state.text.substr(0, state.heading);
    const HWND heading = state.heading == 0
                             ? nullptr
                             : make_box_control(box, L"STATIC", heading_text.c_str(),
                                                SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0,
                                                scrolling_box_heading_id, font);
    const std::wstring_view body = state.body_text();
    const bool in_edit = body.size() <= most_characters_for_edit;
    if (!in_edit) {
        register_text_view_class();
    }
    const HWND text = in_edit ? make_box_control(box, L"EDIT", nullptr,
                                                 ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                                                     WS_VSCROLL | WS_TABSTOP | ES_NOHIDESEL,
                                                 WS_EX_CLIENTEDGE, scrolling_box_text_id, font)
                              : make_box_control(box, text_view_class, nullptr,
                                                 WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                                                 WS_EX_CLIENTEDGE, scrolling_box_text_id, font);
    if (in_edit) {
        SendMessageW(text, EM_SETLIMITTEXT, 0, 0);
    } else {
        // The view splits its text into lines at once, whatever its width.
        set_text_view_text(text, body);
    }
    const std::vector<HWND> buttons = make_box_buttons(box, state.content, font);
    copy_box_on_ctrl_c(text, state.content);

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
    const auto extended_style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, style, FALSE, extended_style, dpi);
    const int frame_width = frame.right - frame.left;
    const int frame_height = frame.bottom - frame.top;

    const RECT work =
        work_area_of(GetWindow(box, GW_OWNER) != nullptr ? GetWindow(box, GW_OWNER) : box);
    const int work_width = work.right - work.left;
    const int work_height = work.bottom - work.top;

    const int margin = px(11);
    const int heading_height = heading == nullptr ? 0 : text_metrics_of(box, font).tmHeight;
    const int heading_gap = heading == nullptr ? 0 : px(7);
    const int icon_size = GetSystemMetricsForDpi(SM_CXICON, dpi);
    const SIZE button_row = box_buttons_extent(buttons, dpi);
    const int button_height = static_cast<int>(button_row.cy);
    const int edge = 2 * GetSystemMetricsForDpi(SM_CXEDGE, dpi);
    const int scroll_bar = GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);

    const int most_client_width = work_width - frame_width;
    const int edit_width = std::min(px(640), most_client_width - icon_size - 3 * margin);
    // At most seven eighths of the work area's height, so the box never looks like a window.
    const int most_edit_height = work_height * 7 / 8 - frame_height - button_height - 3 * margin -
                                 heading_height - heading_gap;
    const int wanted_edit_height =
        (in_edit ? estimated_text_height(box, font, body, edit_width - edge - scroll_bar - px(8),
                                         std::max(0, most_edit_height - edge - px(8)))
                 : view_text_height(box, font, text, most_edit_height)) +
        edge + px(8);
    const int edit_height = std::max(px(40), std::min(wanted_edit_height, most_edit_height));

    const int client_width = std::max<int>(margin + icon_size + margin + edit_width + margin,
                                           button_row.cx + 2 * margin);
    const int client_height =
        margin + heading_height + heading_gap + edit_height + margin + button_height + margin;
    const int width = client_width + frame_width;
    const int height = client_height + frame_height;

    const int text_left = margin + icon_size + margin;
    MoveWindow(icon_control, margin, margin, icon_size, icon_size, FALSE);
    if (heading != nullptr) {
        MoveWindow(heading, text_left, margin, edit_width, heading_height, FALSE);
    }
    MoveWindow(text, text_left, margin + heading_height + heading_gap, edit_width, edit_height,
               FALSE);
    place_box_buttons(buttons, client_width - margin, client_height - margin - button_height, dpi);
    // The text goes in once the edit has its final width, so that it is wrapped only once. The
    // body starts at the end of text, which ends it for the edit.
    if (in_edit) {
        SetWindowTextW(text, body.data());
    }
    // A report ends with its cause: the box opens at its last line, the caret after it.
    const auto end = static_cast<WPARAM>(body.size());
    SendMessageW(text, EM_SETSEL, end, static_cast<LPARAM>(end));
    if (in_edit) {
        SendMessageW(text, EM_SCROLLCARET, 0, 0);
    } else {
        SendMessageW(text, WM_VSCROLL, SB_BOTTOM, 0);
    }

    place_box(box, work, width, height);
    SetFocus(buttons.front());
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

} // namespace

std::size_t show_scrolling_message_box(HWND owner, const wchar_t* icon, std::string_view title,
                                       std::string_view message,
                                       std::vector<std::wstring> buttons) {
    box_state state{};
    state.icon = icon;
    state.content.title = title;
    state.content.message = message;
    state.content.buttons = std::move(buttons);
    state.title = to_utf16(title);
    state.text = with_crlf_line_ends(to_utf16(message));
    const message_parts parts = split_heading(message);
    if (parts.heading.size() < message.size()) {
        // The heading ends at the first line feed, which UTF-16 keeps where it was; it has no
        // line end of its own, so it stands as it is at the start of text, before a CR LF.
        state.heading = to_utf16(parts.heading).size();
        state.body = state.heading + 2;
    }
    state.content.report = state.body_text();
    return run_box_dialog(owner, state.title, box_procedure, reinterpret_cast<LPARAM>(&state),
                          state.failure);
}

} // namespace exe_packer::win32
