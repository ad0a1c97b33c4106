#include "boxes/message_boxes.h"

#include "boxes/choice_box.h"
#include "boxes/ok_button_text.h"
#include "boxes/scrolling_message_box.h"
#include "packaging/box_choice.h"
#include "packaging/texts.h"
#include "platform/device_context.h"
#include "platform/dpi_metrics.h"
#include "platform/message_font.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"

namespace exe_packer::win32 {
namespace {

const wchar_t* icon_of(box_kind kind) {
    switch (kind) {
    case box_kind::warning:
        return IDI_WARNING;
    case box_kind::information:
        return IDI_INFORMATION;
    case box_kind::error:
        break;
    }
    return IDI_ERROR;
}

UINT icon_style(box_kind kind) {
    switch (kind) {
    case box_kind::warning:
        return MB_ICONWARNING;
    case box_kind::information:
        return MB_ICONINFORMATION;
    case box_kind::error:
        break;
    }
    return MB_ICONERROR;
}

RECT work_area_of(HWND owner) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return monitor.rcWork;
    }
    RECT area{0, 0, 800, 600};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// How tall message stands in a standard box over owner, and how much room the owner's monitor
// has for it.
measured_message measure_in_standard_box(HWND owner, const std::wstring& message) {
    // A standard box wraps its text at about five eighths of the screen's width.
    const RECT work = work_area_of(owner);
    const UINT dpi = dpi_of(owner);
    const unique_font font = create_message_font(dpi);
    const font_dc dc(owner, font.get());
    RECT bounds{0, 0, (work.right - work.left) * 5 / 8, 0};
    DrawTextW(dc.get(), message.c_str(), static_cast<int>(message.size()), &bounds,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
    // Room for the caption, the button row and the margins.
    const int room = (work.bottom - work.top) - scale_for_dpi(160, dpi);
    return {bounds.bottom - bounds.top, room};
}

// The buttons' texts, in the order the box shows them: 确定 in the system's own words first.
std::vector<std::wstring> button_texts(box_buttons buttons) {
    std::vector<std::wstring> texts{ok_button_text()};
    if (buttons == box_buttons::ok_and_open_folder) {
        texts.push_back(to_utf16(text::open_folder_button));
    }
    return texts;
}

box_answer answer_of(std::size_t pressed) {
    return pressed == 1 ? box_answer::open_folder : box_answer::ok;
}

} // namespace

box_answer show_box(HWND owner, box_kind kind, std::string_view title, std::string_view message,
                    box_buttons buttons) {
    // A long message is never converted here: the scrolling box takes it as it is.
    std::wstring wide_message;
    if (takes_scrolling_box(message, [&] {
            wide_message = to_utf16(message);
            return measure_in_standard_box(owner, wide_message);
        })) {
        return answer_of(show_scrolling_message_box(owner, icon_of(kind), title, message,
                                                    button_texts(buttons)));
    }
    if (buttons != box_buttons::ok) {
        return answer_of(
            show_choice_box(owner, icon_of(kind), title, message, button_texts(buttons)));
    }
    if (wide_message.empty()) {
        wide_message = to_utf16(message);
    }
    const std::wstring wide_title = to_utf16(title);
    if (MessageBoxW(owner, wide_message.c_str(), wide_title.c_str(), icon_style(kind) | MB_OK) ==
        0) {
        throw system_failure(GetLastError());
    }
    return box_answer::ok;
}

void show_plainest_box(HWND owner, std::string_view title, std::string_view message) {
    const std::wstring wide_title = to_utf16(title);
    const std::wstring wide_message = to_utf16(message);
    if (MessageBoxW(owner, wide_message.c_str(), wide_title.c_str(), MB_ICONERROR | MB_OK) == 0) {
        OutputDebugStringW(wide_message.c_str());
    }
}

} // namespace exe_packer::win32
