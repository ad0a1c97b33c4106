#include "platform/dpi_metrics.h"

#include "packaging/window_layout.h"
#include "platform/device_context.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"

#include <cwchar>
#include <string>

namespace exe_packer::win32 {
int scale_for_dpi(int value, UINT dpi) {
    return MulDiv(value, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

UINT dpi_of(HWND window) {
    if (window != nullptr) {
        if (const UINT dpi = GetDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    const UINT dpi = GetDpiForSystem();
    return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

unique_font create_message_font(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        // Older systems: the metrics at the system DPI, scaled by hand.
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
            throw system_failure(GetLastError());
        }
        metrics.lfMessageFont.lfHeight =
            MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi),
                   static_cast<int>(dpi_of(nullptr)));
    }
    unique_font font(CreateFontIndirectW(&metrics.lfMessageFont));
    if (!font) {
        throw system_failure(GetLastError());
    }
    return font;
}

TEXTMETRICW text_metrics_of(HWND window, HFONT font) {
    const font_dc dc(window, font);
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc.get(), &metrics)) {
        throw system_failure(GetLastError());
    }
    return metrics;
}

int average_character_width(HWND window, HFONT font) {
    static const std::wstring sample = to_utf16(layout::average_width_sample);
    return layout::average_character_width(text_extent_of(window, font, sample.c_str()).cx);
}

SIZE text_extent_of(HWND window, HFONT font, const wchar_t* text) {
    const font_dc dc(window, font);
    SIZE size{};
    if (!GetTextExtentPoint32W(dc.get(), text, static_cast<int>(std::wcslen(text)), &size)) {
        throw system_failure(GetLastError());
    }
    return size;
}

} // namespace exe_packer::win32
