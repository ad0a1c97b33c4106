// What the browse buttons of the main window do.
#pragma once

#include "window/main_window.h"

namespace exe_packer::win32 {

// The browse buttons: the row's picker, modal over root. The chosen path replaces the field's
// whole text; a cancelled picker changes nothing; one that cannot be opened leaves the field
// as it was and says why in the error box.
void select_py_file(const main_window_controls& controls);
void select_icon_file(const main_window_controls& controls);
void select_output_dir(const main_window_controls& controls);

} // namespace exe_packer::win32
