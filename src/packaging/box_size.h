// How large the boxes are, from what a front end measured, in its own pixels: when a short
// message outgrows an ordinary box (box_choice.h then gives it the scrolling box), and how large
// the scrolling box is. About a page of the text at once, never more than the screen has room
// for; the rest scrolls.
#pragma once

#include <functional>

namespace exe_packer {

struct box_extent {
    int width = 0;
    int height = 0;

    bool operator==(const box_extent&) const = default;
};

// The height a message may take in an ordinary box, wrapped at its width: half the height of
// the work area (the screen less its task bars) of the screen the window is on.
int ordinary_box_room(int work_area_height);

// The scrolling box's text area shows about this many characters across and lines down; and
// never fewer lines than the least, which leaves its scroll bar room for both its arrows.
inline constexpr int scrolling_box_columns = 100;
inline constexpr int scrolling_box_lines = 30;
inline constexpr int scrolling_box_least_lines = 2;

struct scrolling_box_measures {
    box_extent work_area;      // of the screen the window is on
    int character_width = 1;   // the average, in the text area's font
    int line_height = 1;       // of one line in that font
    box_extent text_padding;   // the text area's edges, margins and scroll bars around its lines
    box_extent frame;          // the rest of the box: icon, heading, buttons, margins, window frame
    double pixels_per_dip = 1; // the front end's pixels per device-independent pixel
};

struct scrolling_box_size {
    box_extent text;     // the text area, its padding included
    box_extent box;      // the whole box: the text area and the frame
    box_extent smallest; // the text area in a box made smaller: the least it keeps

    bool operator==(const scrolling_box_size&) const = default;
};

// How many lines the text takes when its lines are line_width wide (a text area that wraps
// wraps them there), counted no further than most.
using line_count = std::function<int(int line_width, int most)>;

// The text area is 100 characters wide and as tall as the text, 2 to 30 lines; at most 4/5 of
// the work area's width and 3/4 of its height, and the whole box at most 9/10 of either; never
// squeezed below 200 by 100 device-independent pixels, unless the text wants less.
scrolling_box_size fit_scrolling_box(const scrolling_box_measures& measured,
                                     const line_count& lines);

} // namespace exe_packer
