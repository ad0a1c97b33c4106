// How text drawn in a font measures on a window's screen.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

// The metrics of font as drawn on window's screen. Throws system_failure.
TEXTMETRICW text_metrics_of(HWND window, HFONT font);

// The average width of a character of font, by the rule of layout::average_character_width
// (the mean advance of the Latin letters, as Windows derives dialog base units) from the
// width of layout::average_width_sample drawn in font. tmAveCharWidth is not used for this:
// CJK fonts report there the average of their full-width glyphs, about twice a Latin letter.
int average_character_width(HWND window, HFONT font);

// The extent of text drawn on one line in font. Throws system_failure.
SIZE text_extent_of(HWND window, HFONT font, const wchar_t* text);

} // namespace exe_packer::win32
