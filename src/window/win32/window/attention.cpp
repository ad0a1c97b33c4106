#include "window/attention.h"

namespace exe_packer::win32 {

attention_when_done::~attention_when_done() {
    if (!IsWindow(root_) || GetForegroundWindow() == root_) {
        return;
    }
    FLASHWINFO flash{};
    flash.cbSize = sizeof(flash);
    flash.hwnd = root_;
    // Caption and task bar button, until the window comes to the foreground.
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    FlashWindowEx(&flash);
}

} // namespace exe_packer::win32
