// The main window's grid and the pickers' filters, shared by both front ends so that they
// cannot drift apart. Sizes are in device-independent pixels.
#pragma once

#include "packing_host.h"
#include "texts.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace exe_packer::layout {

inline constexpr int window_width = 530;
inline constexpr int window_height = 220;

// Width of an entry field, in average characters of its font.
inline constexpr int entry_width_in_characters = 50;

// A font's average character is the mean width of the Latin letters, rounded as dialog units
// round it. A CJK font's own average width is about twice that, and 50 of those would push
// the browse buttons out of the window in a Chinese locale.
inline constexpr std::string_view average_width_sample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// sample_width: the width of average_width_sample in the font, in pixels.
constexpr int average_character_width(int sample_width) {
    return (sample_width / 26 + 1) / 2;
}

struct extent {
    int width;
    int height;

    bool operator==(const extent&) const = default;
};

// The window opens at its wanted size, or larger where its grid needs more room, so that no
// widget lies outside it at its first size.
constexpr extent first_window_size(extent wanted, extent grid) {
    return {wanted.width < grid.width ? grid.width : wanted.width,
            wanted.height < grid.height ? grid.height : wanted.height};
}

inline constexpr int grid_rows = 5;
inline constexpr int grid_columns = 3;

// fill: as wide as its cell less its padding, and never narrower than the widget wants.
enum class cell_alignment { right, centre, fill };

struct cell_padding {
    int horizontal; // on the left and on the right of the widget
    int vertical;   // above and below the widget
    cell_alignment alignment;
    int extra_bottom = 0; // more below the widget than above: the last row keeps off the edge
};

inline constexpr cell_padding label_padding{10, 10, cell_alignment::right};
inline constexpr cell_padding entry_padding{0, 10, cell_alignment::fill};
inline constexpr cell_padding browse_padding{10, 10, cell_alignment::centre};
inline constexpr cell_padding start_padding{0, 20, cell_alignment::centre};

inline constexpr int start_button_row = 3;
inline constexpr int start_button_column = 1;

// The status line of a run, below the start button, as wide as an entry (the front end gives
// it the entry's width, whatever its text), and wider with the entries in a wider window. The
// start button's padding already sets it off from the button; below it, the window's edge
// needs its own.
inline constexpr cell_padding status_padding{0, 0, cell_alignment::fill, 10};
inline constexpr int status_row = 4;
inline constexpr int status_column = 1;

struct file_filter {
    std::string_view name;
    std::span<const std::string_view> patterns;
};

// .pyw: the usual name of a windowed script, which a --noconsole build is for.
inline constexpr std::array<std::string_view, 2> python_patterns{"*.py", "*.pyw"};
inline constexpr std::array<std::string_view, 6> icon_patterns{"*.ico",  "*.png", "*.jpg",
                                                               "*.jpeg", "*.bmp", "*.gif"};

inline constexpr file_filter python_filter{text::python_filter_name, python_patterns};
inline constexpr file_filter icon_filter{text::icon_filter_name, icon_patterns};

enum class picker_kind { open_file, choose_directory };

// One row of path fields: what its label says, what its browse button opens (and so what a
// drop beside the fields puts into it), and which of the packing flow's values its field holds.
struct path_row {
    std::string_view label;
    picker_kind picker;
    const file_filter* filter;          // null for the directory picker
    std::string packing_fields::*value; // fields.*value is the row's field's text
};

// Top to bottom. A front end holds its rows in this order and finds each by its index here.
inline constexpr std::array<path_row, 3> path_rows{{
    {text::py_file_label, picker_kind::open_file, &python_filter, &packing_fields::py_file},
    {text::icon_file_label, picker_kind::open_file, &icon_filter, &packing_fields::icon_file},
    {text::output_dir_label, picker_kind::choose_directory, nullptr, &packing_fields::output_dir},
}};

} // namespace exe_packer::layout
