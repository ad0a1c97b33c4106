#include "boxes/message_boxes.h"

#include "boxes/scrolling_message_box.h"
#include "packaging/outcome.h"
#include "platform/device_context.h"
#include "platform/dpi_metrics.h"
#include "platform/message_font.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"

#include <algorithm>

namespace exe_packer::win32 {
namespace {

// More lines than this read better in a box that scrolls.
constexpr std::size_t most_lines_in_standard_box = 20;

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

// Boxes and edit controls take text up to the first NUL: each one becomes U+FFFD, so nothing
// after it is lost.
std::wstring without_nul(std::wstring text) {
    std::replace(text.begin(), text.end(), L'\0', L'\uFFFD');
    return text;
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

} // namespace

bool needs_scrolling_box(HWND owner, std::wstring_view message) {
    const auto lines = static_cast<std::size_t>(std::count(message.begin(), message.end(), L'\n'));
    if (lines + 1 > most_lines_in_standard_box) {
        return true;
    }
    // A standard box wraps its text at about five eighths of the screen's width.
    const RECT work = work_area_of(owner);
    const UINT dpi = dpi_of(owner);
    const unique_font font = create_message_font(dpi);
    const std::wstring text(message);
    const font_dc dc(owner, font.get());
    RECT bounds{0, 0, (work.right - work.left) * 5 / 8, 0};
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
    // Room for the caption, the button row and the margins.
    const int room = (work.bottom - work.top) - scale_for_dpi(160, dpi);
    return bounds.bottom - bounds.top > room;
}

void show_box(HWND owner, box_kind kind, std::string_view title, std::string_view message) {
    const std::wstring wide_title = without_nul(to_utf16(title));
    const std::wstring wide_message = without_nul(to_utf16(message));
    if (needs_scrolling_box(owner, wide_message)) {
        // The first line stays in sight as the heading. It ends at the first line feed, which
        // UTF-16 keeps where it was, so its length in UTF-16 is that of the UTF-8 heading.
        const message_parts parts = split_heading(message);
        const std::size_t heading_length = parts.heading.size() < message.size()
                                               ? to_utf16(parts.heading).size()
                                               : std::wstring_view::npos;
        show_scrolling_message_box(owner, icon_of(kind), wide_title, wide_message, heading_length);
        return;
    }
    if (MessageBoxW(owner, wide_message.c_str(), wide_title.c_str(), icon_style(kind) | MB_OK) ==
        0) {
        throw system_failure(GetLastError());
    }
}

} // namespace exe_packer::win32
