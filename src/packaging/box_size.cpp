/*
 * Works out box sizes in the front end's pixels by integer arithmetic. The text area's width is
 * settled first, because the number of wrapped lines, and so the height, depends on it; the frame
 * is then added around both.
 */
#include "box_size.h"

#include <algorithm>
#include <cmath>

namespace exe_packer {
namespace {

// The smallest text area a full one is squeezed to, in device-independent pixels.
constexpr box_extent smallest_text{200, 100};

// The wanted length, kept to most but never squeezed below smallest.
int squeezed(int wanted, int most, int smallest) {
    // The floor wins over the limit, but not over the wish: most 150 and smallest 200 give 200 for
    // a wanted 900, and 120 for a wanted 120.
    return std::min(wanted, std::max(most, smallest));
}

int in_pixels(int dips, double pixels_per_dip) {
    return static_cast<int>(std::lround(dips * pixels_per_dip));
}

} // namespace

int ordinary_box_room(int work_area_height) {
    return work_area_height / 2;
}

scrolling_box_size fit_scrolling_box(const scrolling_box_measures& measured,
                                     const line_count& lines) {
    const box_extent work = measured.work_area;
    const box_extent padding = measured.text_padding;
    const box_extent frame = measured.frame;
    scrolling_box_size fitted;
    // With a work area 1000 wide and a frame of 150, the limit is min(800, 750) = 750, which makes
    // the whole box 900.
    fitted.text.width = squeezed(scrolling_box_columns * measured.character_width + padding.width,
                                 std::min(work.width * 4 / 5, work.width * 9 / 10 - frame.width),
                                 in_pixels(smallest_text.width, measured.pixels_per_dip));
    // Padding wider than the text area would leave no line width, so at least 1 is passed.
    const int rows =
        std::clamp(lines(std::max(fitted.text.width - padding.width, 1), scrolling_box_lines),
                   scrolling_box_least_lines, scrolling_box_lines);
    fitted.text.height =
        squeezed(rows * measured.line_height + padding.height,
                 std::min(work.height * 3 / 4, work.height * 9 / 10 - frame.height),
                 in_pixels(smallest_text.height, measured.pixels_per_dip));
    fitted.box = {fitted.text.width + frame.width, fitted.text.height + frame.height};
    // Text that wanted less than the floor keeps its fitted size here, so smallest never exceeds
    // text.
    fitted.smallest = {
        std::min(fitted.text.width, in_pixels(smallest_text.width, measured.pixels_per_dip)),
        std::min(fitted.text.height, in_pixels(smallest_text.height, measured.pixels_per_dip))};
    return fitted;
}

} // namespace exe_packer
