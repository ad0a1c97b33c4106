/*
 * Measures text by selecting the font into the window's device context for the length of one call;
 * the font stays the caller's.
 */
#include "platform/text_metrics.h"

#include "packaging/window_layout.h"
#include "platform/device_context.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"

#include <cwchar>
#include <string>

namespace exe_packer::win32 {

TEXTMETRICW text_metrics_of(HWND window, HFONT font) {
    const font_dc dc(window, font);
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc.get(), &metrics)) {
        throw system_failure(GetLastError());
    }
    return metrics;
}

int average_character_width(HWND window, HFONT font) {
    // Converted on the first call and kept for the later ones.
    static const std::wstring sample = to_utf16(layout::average_width_sample);
    return layout::average_character_width(text_extent_of(window, font, sample.c_str()).cx);
}

SIZE text_extent_of(HWND window, HFONT font, const wchar_t* text) {
    const font_dc dc(window, font);
    SIZE size{};
    // The length is counted up to the terminating null, which text must therefore have; line
    // breaks in it start no new line.
    if (!GetTextExtentPoint32W(dc.get(), text, static_cast<int>(std::wcslen(text)), &size)) {
        throw system_failure(GetLastError());
    }
    return size;
}

} // namespace exe_packer::win32
