// The main window's controls: their ids, as a dialog numbers its controls, and their handles.
// What every part of the window that finds or moves a control includes, and nothing more.
#pragma once

#include "packaging/window_layout.h"

#include <array>
#include <cstddef>
#include <windows.h>

namespace exe_packer::win32 {

inline constexpr const wchar_t* root_class_name = L"exe-packer.root";

// A path row's field and browse button are numbered from their base by the row's index in
// layout::path_rows.
inline constexpr int path_field_id_base = 100;
inline constexpr int browse_button_id_base = 110;
inline constexpr int start_packing_id = 120;
inline constexpr int status_line_id = 130;

constexpr int path_field_id(std::size_t row) {
    return path_field_id_base + static_cast<int>(row);
}

constexpr int browse_button_id(std::size_t row) {
    return browse_button_id_base + static_cast<int>(row);
}

// One path row of the grid: its label, its path field and its browse button.
struct path_row_controls {
    HWND label = nullptr;
    HWND path = nullptr;
    HWND browse = nullptr;
};

struct main_window_controls {
    HWND root = nullptr;
    // Top to bottom, in the order of layout::path_rows.
    std::array<path_row_controls, layout::path_rows.size()> path_rows{};
    HWND start_packing_button = nullptr;
    HWND status_line = nullptr;
};

} // namespace exe_packer::win32
