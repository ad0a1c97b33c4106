// The boxes' sizes from what a front end measured: an ordinary box up to half the work area's
// height; a scrolling box of about 100 columns by 30 lines that keeps to the screen.
#include "packaging/box_size.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace exe_packer {

void PrintTo(const box_extent& e, std::ostream* out) {
    *out << e.width << "x" << e.height;
}

void PrintTo(const scrolling_box_size& s, std::ostream* out) {
    *out << "text ";
    PrintTo(s.text, out);
    *out << ", box ";
    PrintTo(s.box, out);
    *out << ", smallest ";
    PrintTo(s.smallest, out);
}

namespace {

TEST(ordinary_box_room, is_half_the_work_areas_height) {
    EXPECT_EQ(ordinary_box_room(1040), 520);
    EXPECT_EQ(ordinary_box_room(767), 383);
    EXPECT_EQ(ordinary_box_room(0), 0);
}

// A font 8 pixels to a character and 16 to a line; a text area with 20 pixels of edges and
// scroll bars each way, in a box whose icon, heading and buttons take 100 across and 120 down.
scrolling_box_measures on_screen(box_extent work, double pixels_per_dip = 1) {
    return {work, 8, 16, {20, 20}, {100, 120}, pixels_per_dip};
}

struct size_case {
    std::string name;
    scrolling_box_measures measured;
    int lines; // that the text takes
    scrolling_box_size expected;
};

TEST(fit_scrolling_box, shows_a_page_of_the_text_inside_the_screen) {
    const std::vector<size_case> cases{
        {"a large screen: 100 columns by 30 lines",
         on_screen({1920, 1040}),
         400,
         {{820, 500}, {920, 620}, {200, 100}}},
        {"a short text: as tall as its lines",
         on_screen({1920, 1040}),
         3,
         {{820, 68}, {920, 188}, {200, 68}}},
        {"a text of one line gets two, room for the scroll bar's arrows",
         on_screen({1920, 1040}),
         1,
         {{820, 52}, {920, 172}, {200, 52}}},
        {"an empty text likewise", on_screen({1920, 1040}), 0, {{820, 52}, {920, 172}, {200, 52}}},
        {"30 lines exactly", on_screen({1920, 1040}), 30, {{820, 500}, {920, 620}, {200, 100}}},
        {"a small screen: the box at 9/10 of it",
         on_screen({640, 480}),
         400,
         {{476, 312}, {576, 432}, {200, 100}}},
        {"a wide, low screen: the text at 4/5 of its width, 3/4 of its height",
         on_screen({1000, 400}),
         400,
         {{800, 240}, {900, 360}, {200, 100}}},
        {"a screen too small for the frame: the text at its smallest",
         on_screen({300, 200}),
         400,
         {{200, 100}, {300, 220}, {200, 100}}},
        {"the smallest text area in device-independent pixels",
         on_screen({300, 200}, 2),
         400,
         {{400, 200}, {500, 320}, {400, 200}}},
        {"the smallest is no floor for a text that wants less",
         on_screen({300, 200}),
         2,
         {{200, 52}, {300, 172}, {200, 52}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            fit_scrolling_box(c.measured, [&c](int, int most) { return std::min(c.lines, most); }),
            c.expected);
    }
}

// A text area that wraps counts its lines at the width of its lines, and need count no further
// than 30; a count past that is kept to 30.
TEST(fit_scrolling_box, counts_the_lines_at_the_width_of_the_text_area) {
    std::vector<std::pair<int, int>> asked;
    const scrolling_box_size fitted =
        fit_scrolling_box(on_screen({1920, 1040}), [&asked](int line_width, int most) {
            asked.emplace_back(line_width, most);
            return 5000;
        });
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{800, 30}}));
    EXPECT_EQ(fitted.text.height, 30 * 16 + 20);
}

} // namespace
} // namespace exe_packer
