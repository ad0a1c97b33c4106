// Places widgets in the main window's grid: each column as wide as its widest cell, each row as
// tall as its tallest, the padding on both sides of a widget inside its cell, the grid anchored
// at the top left. Pure arithmetic; the front end measures its widgets and moves them.
#pragma once

#include "window_layout.h"

#include <array>
#include <optional>

namespace exe_packer::layout {

// A widget in a cell: its preferred size and its padding, both in the front end's pixels (the
// front end scales the padding of window_layout.h for its display first).
struct grid_cell {
    extent size;
    cell_padding padding;
};

// Where a widget goes, relative to the grid's top-left corner. A widget keeps its preferred
// size: it is never stretched to its cell.
struct widget_place {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const widget_place&) const = default;
};

using grid_cells = std::array<std::array<std::optional<grid_cell>, grid_columns>, grid_rows>;
using grid_places = std::array<std::array<std::optional<widget_place>, grid_columns>, grid_rows>;

struct placed_grid {
    grid_places places; // a place for every cell that holds a widget
    extent size;        // the whole grid: every column's width and every row's height
};

// Inside its cell a widget is centred, or put against the right edge less its padding when its
// alignment says right (a label beside its field); vertically it is centred in what its cell
// leaves above its extra bottom padding. An empty
// row or column takes no room.
placed_grid place_in_grid(const grid_cells& cells);

} // namespace exe_packer::layout
