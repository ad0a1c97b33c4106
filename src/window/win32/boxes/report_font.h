// The font of the tool's report in a failure box: fixed-pitch, at the message font's size, with
// Chinese characters exactly two of its columns wide, so that a caret the tool put under a
// character stands under it.
#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

namespace exe_packer::win32 {

// The first of the fixed-pitch faces that hold both Latin letters and Chinese characters (新宋体,
// which Windows has, and Noto Sans Mono CJK, which Wine prefixes and Linux desktops have) that
// is there and keeps columns on window's screen, at the message font's height at dpi or at the
// nearest even one; failing those, the system's fixed-pitch font at that height, which leaves
// Chinese characters to font linking. Throws system_failure.
unique_font create_report_font(HWND window, UINT dpi);

// Whether text drawn in font on window's screen lines up in columns: every Latin letter as wide
// as any other, and a Chinese character as wide as two of them.
bool keeps_columns(HWND window, HFONT font);

} // namespace exe_packer::win32
