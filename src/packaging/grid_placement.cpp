/*
 * Lays out the grid in two passes. measure first finds every column width and row height, since a
 * widget's position depends on the largest cells of its whole row and column. place_in_grid then
 * walks the cells with running left and top offsets and centres or right-aligns each widget.
 */
#include "grid_placement.h"

#include <algorithm>
#include <cstddef>

namespace exe_packer::layout {
namespace {

struct track_sizes {
    std::array<int, grid_columns> column_widths{};
    std::array<int, grid_rows> row_heights{};
};

track_sizes measure(const grid_cells& cells) {
    track_sizes sizes;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            if (const auto& cell = cells[row][column]) {
                // The horizontal padding counts twice, once per side: a widget 40 wide with
                // padding 5 needs 50.
                sizes.column_widths[column] = std::max(
                    sizes.column_widths[column], cell->size.width + 2 * cell->padding.horizontal);
                sizes.row_heights[row] = std::max(sizes.row_heights[row],
                                                  cell->size.height + 2 * cell->padding.vertical +
                                                      cell->padding.extra_bottom);
            }
        }
    }
    return sizes;
}

int left_in_cell(const grid_cell& cell, int cell_width) {
    // In a cell 100 wide, a widget of 40 with padding 5 starts at 55 when right-aligned and at 30
    // when centred. Equal side paddings cancel out, so centring leaves them out.
    if (cell.padding.alignment == cell_alignment::right) {
        return cell_width - cell.padding.horizontal - cell.size.width;
    }
    return (cell_width - cell.size.width) / 2;
}

} // namespace

placed_grid place_in_grid(const grid_cells& cells) {
    const track_sizes sizes = measure(cells);
    placed_grid grid{};
    int top = 0;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        int left = 0;
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            const int width = sizes.column_widths[column];
            if (const auto& cell = cells[row][column]) {
                grid.places[row][column] =
                    widget_place{left + left_in_cell(*cell, width),
                                 top + (sizes.row_heights[row] - cell->padding.extra_bottom -
                                        cell->size.height) /
                                           2,
                                 cell->size.width, cell->size.height};
            }
            // Empty cells advance too, which keeps later columns aligned across rows.
            left += width;
        }
        top += sizes.row_heights[row];
    }
    for (const int width : sizes.column_widths) {
        grid.size.width += width;
    }
    grid.size.height = top;
    return grid;
}

} // namespace exe_packer::layout
