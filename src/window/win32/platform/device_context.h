// Device contexts that are given back when they go: a window's, with a font selected into it, for
// measuring text; an off-screen bitmap to draw into; and the one of a paint.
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

    [[nodiscard]] HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// A bitmap to draw into before the whole of it is copied to the screen, so that a repaint never
// flickers. Throws system_failure when there is no memory for it.
class off_screen {
public:
    off_screen(HDC target, int width, int height);
    off_screen(const off_screen&) = delete;
    off_screen& operator=(const off_screen&) = delete;
    ~off_screen();

    [[nodiscard]] HDC get() const { return dc_; }

private:
    void release();

    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_ = nullptr;
};

// BeginPaint and EndPaint.
class paint_scope {
public:
    explicit paint_scope(HWND window) : window_(window) { BeginPaint(window, &paint_); }
    paint_scope(const paint_scope&) = delete;
    paint_scope& operator=(const paint_scope&) = delete;
    ~paint_scope() { EndPaint(window_, &paint_); }

    [[nodiscard]] HDC get() const { return paint_.hdc; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

} // namespace exe_packer::win32
