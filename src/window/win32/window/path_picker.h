// The system's pickers behind the browse buttons: the common item dialog, modal over root.
#pragma once

#include "packaging/window_layout.h"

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

} // namespace exe_packer::win32
