/*
 * Pairs each acquired device context or bitmap with its release. Whatever was selected before is
 * put back first, because GDI does not delete a bitmap that is still selected into a context.
 */
#include "platform/device_context.h"

#include "platform/system_failure.h"

#include <algorithm>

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

// The bitmap is made from target because a new memory context holds only a monochrome one; a width
// or height of 0 becomes 1.
off_screen::off_screen(HDC target, int width, int height)
    : dc_(CreateCompatibleDC(target)),
      bitmap_(CreateCompatibleBitmap(target, std::max(1, width), std::max(1, height))) {
    if (dc_ == nullptr || bitmap_ == nullptr) {
        // No destructor runs after a throwing constructor, so whichever of the two was made is
        // freed here.
        release();
        throw system_failure(ERROR_NOT_ENOUGH_MEMORY);
    }
    previous_ = SelectObject(dc_, bitmap_);
}

off_screen::~off_screen() {
    release();
}

void off_screen::release() {
    if (dc_ != nullptr && previous_ != nullptr) {
        SelectObject(dc_, previous_);
    }
    if (bitmap_ != nullptr) {
        DeleteObject(bitmap_);
    }
    if (dc_ != nullptr) {
        DeleteDC(dc_);
    }
}

} // namespace exe_packer::win32
