// What the buttons of the main window do.
#pragma once

#include "window/main_window.h"

namespace exe_packer::win32 {

void select_py_file(const main_window_controls& controls);
void select_icon_file(const main_window_controls& controls);
void select_output_dir(const main_window_controls& controls);

// The start button: the packing flow of the core, run against this window.
void start_packing(const main_window_controls& controls);

} // namespace exe_packer::win32
