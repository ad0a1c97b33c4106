/*
 * Holds a window's device context with a font selected, and puts the previous font back before
 * releasing the context.
 */
#include "device_context.h"

#include "system_message.h"

namespace exe_packer::win32 {

font_dc::font_dc(HWND window, HFONT font) : window_(window), dc_(GetDC(window)) {
    if (dc_ == nullptr) {
        throw system_failure(GetLastError());
    }
    previous_ = SelectObject(dc_, font);
}

font_dc::~font_dc() {
    SelectObject(dc_, previous_);
    ReleaseDC(window_, dc_);
}

} // namespace exe_packer::win32
