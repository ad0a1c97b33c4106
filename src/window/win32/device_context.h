// A window's device context with a font selected into it, for measuring text.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

class font_dc {
public:
    // Throws system_failure when the window has no device context to give.
    font_dc(HWND window, HFONT font);
    font_dc(const font_dc&) = delete;
    font_dc& operator=(const font_dc&) = delete;
    ~font_dc();

    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

} // namespace exe_packer::win32
