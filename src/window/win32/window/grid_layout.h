// Places widgets in the main window's grid: each column as wide as its widest cell, each row as
// tall as its tallest, the padding on both sides of a widget inside its cell, the grid anchored
// at the top left. Pure arithmetic, in device pixels.
#pragma once

#include "packaging/window_layout.h"

#include <array>
#include <optional>

namespace exe_packer::win32 {

struct widget_size {
    int width = 0;
    int height = 0;
};

struct widget_place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A widget in a cell: its own size and its padding (already scaled to device pixels).
struct grid_cell {
    widget_size size;
    int horizontal_padding = 0;
    int vertical_padding = 0;
    layout::cell_alignment alignment = layout::cell_alignment::centre;
};

using grid_cells =
    std::array<std::array<std::optional<grid_cell>, layout::grid_columns>, layout::grid_rows>;
using grid_places =
    std::array<std::array<std::optional<widget_place>, layout::grid_columns>, layout::grid_rows>;

struct placed_grid {
    grid_places places;
    layout::extent size; // the whole grid: every column's width and every row's height
};

placed_grid place_in_grid(const grid_cells& cells);

} // namespace exe_packer::win32
