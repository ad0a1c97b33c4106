/*
 * Shows a modal box with an icon, a message and a row of buttons, and gives back the index of the
 * button that dismissed it. The entry function fills a state on its own stack and passes its
 * address through the dialog's creation parameter. WM_INITDIALOG then creates the controls,
 * measures them and sizes the window around them. A layout failure is stored in the same state and
 * rethrown after the dialog ends.
 */
#include "boxes/choice_box.h"

#include "boxes/box_dialog.h"
#include "platform/dpi_metrics.h"
#include "platform/message_font.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"
#include "platform/unique_handle.h"

#include <algorithm>
#include <exception>

namespace exe_packer::win32 {
namespace {

struct box_state {
    const wchar_t* icon = nullptr;
    box_content content;
    std::wstring shown; // the message with LF line ends, as the system's box shows its text
    unique_font font;
    std::exception_ptr failure; // why the box could not be laid out
};

void lay_out(HWND box, box_state& state) {
    const UINT dpi = dpi_of(box);
    // The controls use this font without owning it, so the state keeps it until the dialog is
    // gone.
    state.font = create_message_font(dpi);
    const HFONT font = state.font.get();
    const auto px = [dpi](int value) { return scale_for_dpi(value, dpi); };

    const HWND icon_control =
        make_box_control(box, L"STATIC", nullptr, SS_ICON, 0, choice_box_icon_id, font);
    SendMessageW(icon_control, STM_SETICON,
                 reinterpret_cast<WPARAM>(LoadIconW(nullptr, state.icon)), 0);
    // SS_NOPREFIX keeps an ampersand in the message literal instead of turning it into an
    // underline.
    const HWND text =
        make_box_control(box, L"STATIC", state.shown.c_str(),
                         SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL, 0, choice_box_text_id, font);
    const std::vector<HWND> buttons = make_box_buttons(box, state.content, font);

    const HWND owner = GetWindow(box, GW_OWNER);
    const RECT work = work_area_of(owner != nullptr ? owner : box);
    const int margin = px(11);
    const int icon_size = GetSystemMetricsForDpi(SM_CXICON, dpi);
    const SIZE shown = ordinary_box_text_size(box, font, state.shown, work);
    const SIZE button_row = box_buttons_extent(buttons, dpi);

    const int text_left = margin + icon_size + margin;
    // The taller of icon and text sets the height and the other is centred on it: with a margin of
    // 11, an icon of 32 and text 16 high, the text starts at 19 and the icon at 11.
    const int body_height = std::max<int>(icon_size, shown.cy);
    const int text_top = margin + (body_height - shown.cy) / 2;
    const int buttons_top = margin + body_height + px(14);
    const int client_width =
        std::max<int>(text_left + shown.cx + margin, button_row.cx + 2 * margin);
    const int client_height = buttons_top + button_row.cy + margin;

    MoveWindow(icon_control, margin, margin + (body_height - icon_size) / 2, icon_size, icon_size,
               FALSE);
    MoveWindow(text, text_left, text_top, shown.cx, shown.cy, FALSE);
    place_box_buttons(buttons, client_width - margin, buttons_top, dpi);

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
    const auto extended_style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE));
    // The adjusted rectangle grows outwards to negative left and top, so the window size is taken
    // from differences.
    RECT frame{0, 0, client_width, client_height};
    AdjustWindowRectExForDpi(&frame, style, FALSE, extended_style, dpi);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;

    place_box(box, work, width, height);
    SetFocus(buttons.front());
}

INT_PTR CALLBACK box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    return handle_box_message<box_state, lay_out>(box, message, wparam, lparam).value_or(FALSE);
}

} // namespace

std::size_t show_choice_box(HWND owner, const wchar_t* icon, std::wstring title,
                            std::wstring message, std::vector<std::wstring> buttons) {
    box_state state{};
    state.icon = icon;
    state.content.title = std::move(title);
    state.content.message = with_crlf_line_ends(message);
    state.content.buttons = std::move(buttons);
    // Moved only now, because the CR LF copy above reads message first.
    state.shown = std::move(message);
    return run_box_dialog(owner, state.content.title, box_procedure,
                          reinterpret_cast<LPARAM>(&state), state.failure);
}

} // namespace exe_packer::win32
