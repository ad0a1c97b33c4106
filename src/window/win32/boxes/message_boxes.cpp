#include "boxes/message_boxes.h"

#include "boxes/box_dialog.h"
#include "boxes/choice_box.h"
#include "boxes/ok_button_text.h"
#include "boxes/scrolling_message_box.h"
#include "packaging/box_choice.h"
#include "packaging/box_size.h"
#include "packaging/texts.h"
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

// How tall message stands in an ordinary box over owner, and how much room the owner's monitor
// has for it (packaging/box_size.h).
measured_message measure_in_ordinary_box(HWND owner, std::wstring_view message) {
    const RECT work = work_area_of(owner);
    const UINT dpi = dpi_of(owner);
    const unique_font font = create_message_font(dpi);
    const SIZE shown = ordinary_box_text_size(owner, font.get(), message, work);
    return {static_cast<int>(shown.cy), ordinary_box_room(work.bottom - work.top)};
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
                    box_buttons buttons, box_text shown_as) {
    // A message is measured in UTF-16 only when it may fit the system's box; a long one is not,
    // and the scrolling box shows it from the core's UTF-8, with no UTF-16 copy of a long report.
    // A tool's report is always in the program's own box: the system's has one font only.
    std::wstring text;
    const bool scrolling = shown_as == box_text::tool_report || takes_scrolling_box(message, [&] {
                               text = to_utf16(message);
                               return measure_in_ordinary_box(owner, text);
                           });
    std::wstring caption = to_utf16(title);
    if (scrolling) {
        text = std::wstring();
        return answer_of(show_scrolling_message_box(owner, icon_of(kind), std::move(caption),
                                                    message, button_texts(buttons), shown_as));
    }
    if (text.empty()) {
        text = to_utf16(message);
    }
    if (buttons != box_buttons::ok) {
        return answer_of(show_choice_box(owner, icon_of(kind), std::move(caption), std::move(text),
                                         button_texts(buttons)));
    }
    if (MessageBoxW(owner, text.c_str(), caption.c_str(), icon_style(kind) | MB_OK) == 0) {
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
