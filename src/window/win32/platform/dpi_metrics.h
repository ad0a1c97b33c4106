// Sizes that follow a window's DPI.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

// value in device-independent pixels (96 per inch) at dpi.
int scale_for_dpi(int value, UINT dpi);

// The DPI of window, or of the primary monitor when window is null.
UINT dpi_of(HWND window);

} // namespace exe_packer::win32
