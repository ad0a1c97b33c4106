/*
 * Asks the system for its message font at a DPI and creates it as a font the caller owns.
 */
#include "platform/message_font.h"

#include "platform/dpi_metrics.h"
#include "platform/system_failure.h"

namespace exe_packer::win32 {

unique_font create_message_font(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    // The system reads cbSize to know which size of the structure it is to fill, so it is set
    // before the call.
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi)) {
        // Older systems: the metrics at the system DPI, scaled by hand.
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
            throw system_failure(GetLastError());
        }
        // A height of -12 at a system DPI of 96 becomes -18 for 144; dpi_of does not return 0, so
        // the divisor is valid.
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

} // namespace exe_packer::win32
