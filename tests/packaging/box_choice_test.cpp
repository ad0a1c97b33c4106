// Which box a message takes: past 20 lines or 2,000 characters the scrolling box, decided from
// the text alone; a shorter message by the height the front end measured against its room.
#include "packaging/box_choice.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace exe_packer {
namespace {

std::string lines(std::size_t count, std::string_view line = "INFO: building") {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        if (index > 0) {
            text.push_back('\n');
        }
        text.append(line);
    }
    return text;
}

// count characters of Chinese, three bytes each in UTF-8.
std::string chinese(std::size_t count) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text.append("错");
    }
    return text;
}

struct text_case {
    const char* name;
    std::string message;
    box_choice expected;
};

void PrintTo(const text_case& c, std::ostream* os) {
    *os << c.name;
}

class by_text : public ::testing::TestWithParam<text_case> {};

TEST_P(by_text, decides_what_it_can) {
    EXPECT_EQ(box_for_text(GetParam().message), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    cases, by_text,
    ::testing::Values(
        text_case{"empty", "", box_choice::measure_first},
        text_case{"one_line", "打包成功！", box_choice::measure_first},
        text_case{"twenty_lines", lines(20), box_choice::measure_first},
        text_case{"twenty_one_lines", lines(21), box_choice::scrolling_box},
        // A line feed at the end opens one more, empty, line.
        text_case{"twenty_lines_and_a_line_feed", lines(20) + "\n", box_choice::scrolling_box},
        text_case{"twenty_one_empty_lines", std::string(20, '\n'), box_choice::scrolling_box},
        text_case{"2000_characters", std::string(2000, 'x'), box_choice::measure_first},
        text_case{"2001_characters", std::string(2001, 'x'), box_choice::scrolling_box},
        // Characters, not bytes: 2,000 Chinese ones are 6,000 bytes and still few enough.
        text_case{"2000_chinese_characters", chinese(2000), box_choice::measure_first},
        text_case{"2001_chinese_characters", chinese(2001), box_choice::scrolling_box},
        // Line feeds count as characters too.
        text_case{"2000_characters_with_the_line_feeds", lines(10, std::string(199, 'x')) + "\n",
                  box_choice::measure_first},
        text_case{"one_line_of_a_page", "打包失败！\n" + std::string(5000, 'y'),
                  box_choice::scrolling_box}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(by_height, scrolls_only_what_is_taller_than_its_room) {
    EXPECT_EQ(box_for_height({399, 400}), box_choice::ordinary_box);
    EXPECT_EQ(box_for_height({400, 400}), box_choice::ordinary_box);
    EXPECT_EQ(box_for_height({401, 400}), box_choice::scrolling_box);
    // A screen with no room to speak of still shows a one-line message, scrolling.
    EXPECT_EQ(box_for_height({16, 0}), box_choice::scrolling_box);
}

TEST(takes_scrolling_box, measures_only_what_the_text_cannot_decide) {
    int measured = 0;
    const auto measure = [&measured](measured_message result) {
        return [&measured, result] {
            ++measured;
            return result;
        };
    };
    EXPECT_FALSE(takes_scrolling_box("打包成功！", measure({20, 400})));
    EXPECT_EQ(measured, 1);
    EXPECT_TRUE(takes_scrolling_box(lines(19), measure({800, 400})));
    EXPECT_EQ(measured, 2);

    // A long report, on one line or many, is never measured: measuring it whole would cost
    // more than showing it.
    EXPECT_TRUE(takes_scrolling_box(lines(5000), measure({20, 400})));
    EXPECT_TRUE(takes_scrolling_box(std::string(1 << 20, 'z'), measure({20, 400})));
    EXPECT_EQ(measured, 2);
}

} // namespace
} // namespace exe_packer
