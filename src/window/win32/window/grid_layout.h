// The main window's grid on the screen: each control measured in the window's font at its
// DPI, placed by the grid rule of the core (packaging/grid_placement.h), and moved there.
#pragma once

#include "packaging/window_layout.h"
#include "window/main_window_controls.h"

#include <windows.h>

namespace exe_packer::win32 {

// Measures every control of root in font (already set on them) at dpi, moves each to its place
// in the grid, which the entry column stretches to fill width (the client area's), and returns
// the size the grid needs at least. Throws system_failure when a control cannot be measured.
layout::extent lay_out_grid(const main_window_controls& controls, HFONT font, UINT dpi, int width);

} // namespace exe_packer::win32
