#include "window/grid_layout.h"

#include <algorithm>

namespace exe_packer::win32 {

placed_grid place_in_grid(const grid_cells& cells) {
    std::array<int, layout::grid_columns> column_widths{};
    std::array<int, layout::grid_rows> row_heights{};
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            if (const auto& cell = cells[row][column]) {
                column_widths[column] = std::max(column_widths[column],
                                                 cell->size.width + 2 * cell->horizontal_padding);
                row_heights[row] =
                    std::max(row_heights[row], cell->size.height + 2 * cell->vertical_padding);
            }
        }
    }

    placed_grid grid{};
    int top = 0;
    int right = 0;
    for (std::size_t row = 0; row < cells.size(); ++row) {
        int left = 0;
        for (std::size_t column = 0; column < cells[row].size(); ++column) {
            if (const auto& cell = cells[row][column]) {
                const int width = column_widths[column];
                int x = left + (width - cell->size.width) / 2;
                if (cell->alignment == layout::cell_alignment::right) {
                    x = left + width - cell->horizontal_padding - cell->size.width;
                }
                const int y = top + (row_heights[row] - cell->size.height) / 2;
                grid.places[row][column] = widget_place{x, y, cell->size.width, cell->size.height};
            }
            left += column_widths[column];
        }
        right = std::max(right, left);
        top += row_heights[row];
    }
    grid.size = {right, top};
    return grid;
}

} // namespace exe_packer::win32
