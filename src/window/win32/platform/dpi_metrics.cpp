/*
 * Scales sizes to a DPI and finds the DPI to use.
 */
#include "platform/dpi_metrics.h"

namespace exe_packer::win32 {

int scale_for_dpi(int value, UINT dpi) {
    // MulDiv rounds to the nearest: 5 at 144 DPI is 7.5 and gives 8.
    return MulDiv(value, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
}

UINT dpi_of(HWND window) {
    if (window != nullptr) {
        if (const UINT dpi = GetDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    // Also reached when GetDpiForWindow returns 0.
    const UINT dpi = GetDpiForSystem();
    return dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI;
}

} // namespace exe_packer::win32
