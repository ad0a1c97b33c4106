#include "window/attention.h"

namespace exe_packer::win32 {

void ask_for_attention(HWND root) {
    if (!IsWindow(root) || GetForegroundWindow() == root) {
        return;
    }
    FLASHWINFO flash{};
    flash.cbSize = sizeof(flash);
    flash.hwnd = root;
    // Caption and task bar button, until the window comes to the foreground.
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
}

} // namespace exe_packer::win32
