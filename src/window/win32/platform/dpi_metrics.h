// Sizes that follow the window's DPI: the system message font and scaled pixel values.
#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

namespace exe_packer::win32 {

// value in device-independent pixels (96 per inch) at dpi.
int scale_for_dpi(int value, UINT dpi);

// The DPI of window, or of the primary monitor when window is null.
UINT dpi_of(HWND window);

// The font of message boxes (NONCLIENTMETRICS lfMessageFont) at dpi.
unique_font create_message_font(UINT dpi);

// The metrics of font as drawn on window's screen.
TEXTMETRICW text_metrics_of(HWND window, HFONT font);

// The average width of a character of font, by the rule of layout::average_character_width
// (the mean advance of the Latin letters, as Windows derives dialog base units) from the
// width of layout::average_width_sample drawn in font. tmAveCharWidth is not used for this:
// CJK fonts report there the average of their full-width glyphs, about twice a Latin letter.
int average_character_width(HWND window, HFONT font);

// The extent of text drawn on one line in font.
SIZE text_extent_of(HWND window, HFONT font, const wchar_t* text);

} // namespace exe_packer::win32
