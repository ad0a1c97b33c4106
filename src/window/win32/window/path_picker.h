// The system's pickers behind the browse buttons: the common item dialog, modal over root.
#pragma once

#include "packaging/window_layout.h"
#include "window/main_window_controls.h"

#include <cstddef>
#include <string>
#include <windows.h>

namespace exe_packer::win32 {

struct picked_path {
    HRESULT status = S_OK; // S_OK, HRESULT_FROM_WIN32(ERROR_CANCELLED), or why it failed
    std::wstring path;     // empty unless a path was chosen
};

// Opens the picker of row (an open-one-file dialog with the row's one type filter, or a
// directory picker) with nothing else set: no title, no starting folder, no file name.
picked_path pick_path(HWND owner, const layout::path_row& row);

// A browse button: the picker of the row, modal over root. The chosen path replaces the field's
// whole text; a cancelled picker changes nothing; one that cannot be opened leaves the field as
// it was and says why in the error box.
void select_path(const main_window_controls& controls, std::size_t row);

} // namespace exe_packer::win32
