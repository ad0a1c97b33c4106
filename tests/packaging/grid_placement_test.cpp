// The main window's grid as both front ends place it: columns as wide as their widest cell,
// rows as tall as their tallest, a widget's padding on both sides inside its cell, labels
// against the right edge less their padding, everything else centred, the grid at the top left.
#include "packaging/grid_placement.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace exe_packer::layout {

void PrintTo(const widget_place& place, std::ostream* os) {
    *os << '{' << place.x << ", " << place.y << ", " << place.width << " x " << place.height << '}';
}

namespace {

struct filled_cell {
    std::size_t row;
    std::size_t column;
    grid_cell cell;
};

struct expected_place {
    std::size_t row;
    std::size_t column;
    widget_place place;
};

struct grid_case {
    const char* name;
    std::vector<filled_cell> cells;
    std::vector<expected_place> places;
    extent size;
};

void PrintTo(const grid_case& c, std::ostream* os) {
    *os << c.name;
}

constexpr cell_padding unpadded{0, 0, cell_alignment::centre};

// The window as it is built: three labels, fields and browse buttons, the start button below
// the fields, with the paddings of window_layout.h.
std::vector<filled_cell> window_cells(extent start_button) {
    return {
        {0, 0, {{90, 20}, label_padding}},  {0, 1, {{350, 24}, entry_padding}},
        {0, 2, {{75, 26}, browse_padding}}, {1, 0, {{80, 20}, label_padding}},
        {1, 1, {{350, 24}, entry_padding}}, {1, 2, {{75, 26}, browse_padding}},
        {2, 0, {{85, 20}, label_padding}},  {2, 1, {{350, 24}, entry_padding}},
        {2, 2, {{75, 26}, browse_padding}}, {3, 1, {start_button, start_padding}},
    };
}

class grid_placement : public ::testing::TestWithParam<grid_case> {};

TEST_P(grid_placement, puts_each_widget_in_its_cell) {
    grid_cells cells{};
    for (const auto& [row, column, cell] : GetParam().cells) {
        cells.at(row).at(column) = cell;
    }
    const placed_grid grid = place_in_grid(cells);

    grid_places expected{};
    for (const auto& [row, column, place] : GetParam().places) {
        expected.at(row).at(column) = place;
    }
    for (std::size_t row = 0; row < grid_rows; ++row) {
        for (std::size_t column = 0; column < grid_columns; ++column) {
            SCOPED_TRACE("row " + std::to_string(row) + ", column " + std::to_string(column));
            EXPECT_EQ(grid.places.at(row).at(column), expected.at(row).at(column));
        }
    }
    EXPECT_EQ(grid.size, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    cases, grid_placement,
    ::testing::Values(
        // Columns 90+20 = 110, 350 and 75+20 = 95 wide; rows 26+20 = 46 tall, the last 30+40.
        grid_case{"the window",
                  window_cells({100, 30}),
                  {{0, 0, {10, 13, 90, 20}},
                   {0, 1, {110, 11, 350, 24}},
                   {0, 2, {470, 10, 75, 26}},
                   {1, 0, {20, 59, 80, 20}},
                   {1, 1, {110, 57, 350, 24}},
                   {1, 2, {470, 56, 75, 26}},
                   {2, 0, {15, 105, 85, 20}},
                   {2, 1, {110, 103, 350, 24}},
                   {2, 2, {470, 102, 75, 26}},
                   {3, 1, {235, 158, 100, 30}}},
                  {555, 208}},
        // The status line below the start button: no padding above, its own below.
        grid_case{"the window with its status line",
                  [] {
                      auto cells = window_cells({100, 30});
                      cells.push_back({status_row, status_column, {{350, 17}, status_padding}});
                      return cells;
                  }(),
                  {{0, 0, {10, 13, 90, 20}},
                   {0, 1, {110, 11, 350, 24}},
                   {0, 2, {470, 10, 75, 26}},
                   {1, 0, {20, 59, 80, 20}},
                   {1, 1, {110, 57, 350, 24}},
                   {1, 2, {470, 56, 75, 26}},
                   {2, 0, {15, 105, 85, 20}},
                   {2, 1, {110, 103, 350, 24}},
                   {2, 2, {470, 102, 75, 26}},
                   {3, 1, {235, 158, 100, 30}},
                   {4, 1, {110, 208, 350, 17}}},
                  {555, 235}},
        // A start button wider than the fields widens their column: the fields centre in it.
        grid_case{"a start button wider than the fields",
                  window_cells({400, 30}),
                  {{0, 0, {10, 13, 90, 20}},
                   {0, 1, {135, 11, 350, 24}},
                   {0, 2, {520, 10, 75, 26}},
                   {1, 0, {20, 59, 80, 20}},
                   {1, 1, {135, 57, 350, 24}},
                   {1, 2, {520, 56, 75, 26}},
                   {2, 0, {15, 105, 85, 20}},
                   {2, 1, {135, 103, 350, 24}},
                   {2, 2, {520, 102, 75, 26}},
                   {3, 1, {110, 158, 400, 30}}},
                  {605, 208}},
        // Odd room to share: the extra pixel goes after the widget, on both axes.
        grid_case{
            "odd room rounds towards the top left",
            {{0, 0, {{10, 10}, unpadded}}, {1, 0, {{5, 5}, unpadded}}, {0, 1, {{4, 9}, unpadded}}},
            {{0, 0, {0, 0, 10, 10}}, {1, 0, {2, 10, 5, 5}}, {0, 1, {10, 0, 4, 9}}},
            {14, 15}},
        // A label's padding keeps it off its cell's right edge, whatever its column's width.
        grid_case{"right alignment keeps the padding on the right",
                  {{0, 0, {{30, 10}, {4, 2, cell_alignment::right}}}, {1, 0, {{50, 10}, unpadded}}},
                  {{0, 0, {16, 2, 30, 10}}, {1, 0, {0, 14, 50, 10}}},
                  {50, 24}},
        // Extra room below a widget makes its row taller, and the widget centres above it.
        grid_case{
            "extra bottom padding",
            {{0, 0, {{10, 10}, {1, 2, cell_alignment::centre, 6}}}, {0, 1, {{4, 9}, unpadded}}},
            {{0, 0, {1, 2, 10, 10}}, {0, 1, {12, 5, 4, 9}}},
            {16, 20}},
        grid_case{"empty rows and columns take no room",
                  {{2, 2, {{40, 20}, {3, 5, cell_alignment::centre}}}},
                  {{2, 2, {3, 5, 40, 20}}},
                  {46, 30}},
        grid_case{"an empty grid", {}, {}, {0, 0}}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
                c = '_';
            }
        }
        return name;
    });

} // namespace
} // namespace exe_packer::layout
