// The window's measures that both front ends take from the core: the average character of a
// field's font, and the first size of the window.
#include "packaging/window_layout.h"

#include <gtest/gtest.h>

namespace exe_packer::layout {
namespace {

TEST(average_character, is_the_rounded_mean_of_the_latin_letters) {
    // 52 letters of 7 px each: 7, whatever a wide CJK glyph would say.
    EXPECT_EQ(average_character_width(52 * 7), 7);
    // Dialog units round the half up: 338 / 26 = 13 half-widths, 6.5 becomes 7.
    EXPECT_EQ(average_character_width(338), 7);
    EXPECT_EQ(average_character_width(337), 6);
    EXPECT_EQ(average_width_sample.size(), 52U);
}

TEST(first_window_size, is_the_wanted_size_unless_the_grid_needs_more) {
    EXPECT_EQ(first_window_size({530, 220}, {480, 180}), (extent{530, 220}));
    EXPECT_EQ(first_window_size({530, 220}, {606, 180}), (extent{606, 220}));
    EXPECT_EQ(first_window_size({795, 330}, {700, 400}), (extent{795, 400}));
}

} // namespace
} // namespace exe_packer::layout
