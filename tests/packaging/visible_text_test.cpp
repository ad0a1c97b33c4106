// What of a child's text reaches the screen: valid UTF-8 with LF line ends, escape sequences
// removed, and U+FFFD for each control (NUL included) and bidirectional control; and whether a
// line shows anything at all.
#include "packaging/text_decoding.h"
#include "packaging/visible_text.h"
#include "reference_line_ends.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

using testing::with_lf_line_ends;

const std::string fffd = "\xEF\xBF\xBD";

struct newline_case {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const newline_case& c, std::ostream* os) {
    *os << c.name;
}

class newlines : public ::testing::TestWithParam<newline_case> {};

TEST_P(newlines, become_line_feeds) {
    EXPECT_EQ(visible_text(GetParam().text), GetParam().expected);
    EXPECT_EQ(with_lf_line_ends(GetParam().text), GetParam().expected);
    std::string in_place = GetParam().text;
    make_visible_in_place(in_place);
    EXPECT_EQ(in_place, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(cases, newlines,
                         ::testing::Values(newline_case{"crlf", "a\r\nb\r\n", "a\nb\n"},
                                           newline_case{"lone_cr", "a\rb\r", "a\nb\n"},
                                           newline_case{"lf_kept", "a\nb", "a\nb"},
                                           newline_case{"cr_cr_lf", "a\r\r\nb", "a\n\nb"},
                                           newline_case{"lf_cr", "a\n\rb", "a\n\nb"},
                                           newline_case{"only_cr", "\r", "\n"},
                                           newline_case{"empty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(visible_text, repairs_normalises_and_never_ends_at_a_nul) {
    EXPECT_EQ(visible_text(std::string("a\0b\r\n\xFFz\r", 8)), "a" + fffd + "b\n" + fffd + "z\n");
    EXPECT_EQ(visible_text("打包\r\n"), "打包\n");
}

// One pass does all three: what a CR, a NUL or a broken sequence next to each other become is
// what the three rules one after the other make of them.
TEST(visible_text, is_the_three_rules_one_after_the_other_for_these) {
    for (const std::string& bytes :
         {std::string("\r"), std::string("\r\0\n", 3), std::string("\xE4\xB8\r\n", 4),
          std::string("\xF0\x9F\r\r\n\xFF", 6), std::string("a\r", 2), std::string("\0\r\0", 3),
          std::string("\xED\xA0\x80\r", 4)}) {
        std::string expected = with_lf_line_ends(to_valid_utf8(bytes));
        for (std::size_t at = expected.find('\0'); at != std::string::npos;
             at = expected.find('\0', at)) {
            expected.replace(at, 1, fffd);
        }
        EXPECT_EQ(visible_text(bytes), expected);
        std::string appended = "打包失败！\n";
        append_visible_text(appended, bytes);
        EXPECT_EQ(appended, "打包失败！\n" + expected);
    }
}

// In its own buffer the text comes out as visible_text makes it, whether what is shown is
// shorter than its bytes, as long, or longer (a stand-in for a byte of one or two), at its
// start, after a line end that shrank, after a sequence left out, or repeatedly.
TEST(make_visible_in_place, gives_what_visible_text_gives) {
    using namespace std::string_literals;
    const std::string many_lines = [] {
        std::string text;
        for (int line = 0; line < 200; ++line) {
            text += "4100 INFO: 第 " + std::to_string(line) + " 步\r\n";
        }
        return text;
    }();
    for (const std::string& bytes : {
             "plain"s,
             "\x01"
             "at the start"s,
             "a\r\nb\x01"
             "c"s,
             "\x1b[31mred\x1b[0m\x01\x7f\xc2\x85 end"s,
             "\r\n\r\n\r\n\x01"s,
             "bidi \xe2\x80\xae kept as long"s,
             many_lines + "\x01\x02\x03" + many_lines + "\xff\xfe"s,
             "nul\0in the middle\r"s,
         }) {
        std::string in_place = bytes;
        make_visible_in_place(in_place);
        EXPECT_EQ(in_place, visible_text(bytes)) << bytes.substr(0, 40);
    }
}

struct visible_case {
    const char* name;
    std::string bytes;
    std::string shown;
};

void PrintTo(const visible_case& c, std::ostream* os) {
    *os << c.name;
}

class shown_text : public ::testing::TestWithParam<visible_case> {};

TEST_P(shown_text, is_what_the_tool_wrote_never_what_it_could_make_the_screen_do) {
    EXPECT_EQ(visible_text(GetParam().bytes), GetParam().shown);
    // What is shown is shown again as it is.
    EXPECT_EQ(visible_text(GetParam().shown), GetParam().shown);
    // The same made in the text's own buffer.
    std::string in_place = GetParam().bytes;
    make_visible_in_place(in_place);
    EXPECT_EQ(in_place, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    cases, shown_text,
    ::testing::Values(
        visible_case{"colours", "\x1b[1;31mERROR\x1b[0m: x\x1b[m", "ERROR: x"},
        visible_case{"private_parameters_and_intermediates", "a\x1b[?25lb\x1b[1 qc", "abc"},
        visible_case{"cursor_moves_that_would_overwrite", "safe\x1b[4D\x1b[2Kevil", "safeevil"},
        visible_case{"a_title_ended_by_bel",
                     "\x1b]0;\xE6\x89\x93\xE5\x8C\x85\x07"
                     "done",
                     "done"},
        visible_case{"a_hyperlink_ended_by_st",
                     "\x1b]8;;http://example.invalid/\x1b\\click\x1b]8;;\x1b\\ here", "click here"},
        visible_case{"a_string_ended_by_c1_st",
                     "a\x1bPq#0\xC2\x9C"
                     "b",
                     "ab"},
        visible_case{"other_string_sequences",
                     "a\x1b_apc\x1b\\b\x1b^pm\x07"
                     "c\x1bXsos\x07"
                     "d",
                     "abcd"},
        visible_case{"short_sequences",
                     "a\x1b(Bb\x1b"
                     "7c\x1b"
                     "8d\x1b"
                     "ce\x1b=f",
                     "abcdef"},
        // What begins no whole sequence shows: its ESC as U+FFFD, the rest as written.
        visible_case{"a_lone_escape", "a\x1b", "a" + fffd},
        visible_case{"an_escape_before_a_line_end", "a\x1b\nb", "a" + fffd + "\nb"},
        visible_case{"a_csi_broken_by_a_character", "a\x1b[31\xE4\xB8\xAD", "a" + fffd + "[31中"},
        visible_case{"a_csi_unfinished_at_the_end", "a\x1b[31", "a" + fffd + "[31"},
        visible_case{"a_title_never_ended", "a\x1b]0;title", "a" + fffd + "]0;title"},
        visible_case{"a_title_does_not_span_lines", "\x1b]0;t\nrest\x07",
                     fffd + "]0;t\nrest" + fffd},
        visible_case{"a_title_broken_by_an_escape", "\x1b]0;t\x1b[1mx", fffd + "]0;tx"},
        visible_case{"many_unended_titles_in_a_line", "\x1b]a\x1b]b\x1b]c\n",
                     fffd + "]a" + fffd + "]b" + fffd + "]c\n"},
        visible_case{"c0_controls_and_del", std::string("\a\b\v\f\x0E\x1F\x7F\0", 8),
                     fffd + fffd + fffd + fffd + fffd + fffd + fffd + fffd},
        visible_case{"tabs_and_line_ends_kept", "a\tb\r\nc\rd\n", "a\tb\nc\nd\n"},
        visible_case{"c1_controls",
                     "a\xC2\x80\xC2\x9B"
                     "31m\xC2\x9D"
                     "0;t\xC2\x9F"
                     "b",
                     "a" + fffd + fffd + "31m" + fffd + "0;t" + fffd + "b"},
        visible_case{"the_right_to_left_override", "photo\xE2\x80\xAEgnp.exe",
                     "photo" + fffd + "gnp.exe"},
        visible_case{"every_embedding_override_and_isolate",
                     "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x80\xAE"
                     "\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
                     fffd + fffd + fffd + fffd + fffd + fffd + fffd + fffd + fffd},
        // Marks that only nudge a neutral character, and the characters next to the controls.
        visible_case{"what_is_shown_as_written",
                     "\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"
                     "\xC2\xA0\xC2\xA1 <b>&amp;</b> \xE6\x89\x93\xE5\x8C\x85",
                     "\xE2\x80\x8E\xE2\x80\x8F\xE2\x80\xA9\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA"
                     "\xC2\xA0\xC2\xA1 <b>&amp;</b> 打包"},
        visible_case{"bytes_that_are_no_utf8",
                     "a\xFF\xE4\xB8"
                     "b",
                     "a" + fffd + fffd + "b"}),
    [](const auto& info) { return std::string(info.param.name); });

// Of the start of a line still being written, what may yet be completed waits: a sequence or a
// character cut by the end; what can no longer be completed shows as in a finished line.
TEST(visible_text, of_an_open_line_leaves_out_what_may_yet_be_completed) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"ab\x1b", "ab"},
        {"ab\x1b[", "ab"},
        {"ab\x1b[31;1", "ab"},
        {"ab\x1b[31;1m", "ab"},
        {"ab\x1b]0;title", "ab"},
        {"ab\x1b]0;title\x1b", "ab"},
        {"ab\x1b(", "ab"},
        {"ab\xE4\xB8", "ab"},
        {"ab\x1b]0;\xE4\xB8", "ab"},
        {"ab\x1b[31\x01", "ab" + fffd + "[31" + fffd},
        {"ab\xE4\x41", "ab" + fffd + "A"},
        {"ab\x1b]0;t\n", "ab" + fffd + "]0;t\n"},
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(visible_text(bytes, text_end::open), shown) << ::testing::PrintToString(bytes);
    }
}

TEST(has_visible_text, is_false_for_what_shows_nothing) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"", false},
        {" \t", false},
        {"\x1b[0m\x1b[K", false},
        {"\x1b]0;a title\x07", false},
        {std::string("\a\0\x7F\x1b", 4), false},
        {"\xE2\x80\x8B\xE2\x80\x8C\xE2\x80\x8D\xE2\x81\xA0\xEF\xBB\xBF", false}, // zero-width
        {"\xE3\x80\x80\xC2\xA0\xE2\x80\x83\xC2\xAD", false}, // spaces, a soft hyphen
        {"\xEF\xB8\x8F\xE2\xA0\x80\xE3\x85\xA4", false},     // a selector, blanks that draw nothing
        {"\xE2\x80\xAE\xE2\x81\xA6\xC2\x85", false},         // controls shown as stand-ins
        {"x", true},
        {"\x1b[1mx\x1b[0m", true},
        {"\xE2\x80\x8B\xE6\x89\x93", true},
        {"\xFF", true},     // another encoding's byte
        {"\x1b[31", true},  // a finished line shows "[31"
        {"\xE4\xB8", true}, // and U+FFFD for a character cut short
    };
    for (const auto& [bytes, shows] : cases) {
        EXPECT_EQ(has_visible_text(bytes), shows) << ::testing::PrintToString(bytes);
    }
    // A line still being written shows nothing yet of what may still be completed.
    EXPECT_FALSE(has_visible_text("\x1b[31", text_end::open));
    EXPECT_FALSE(has_visible_text("\xE4\xB8", text_end::open));
    EXPECT_TRUE(has_visible_text("\xE4\xB8\xAD", text_end::open));
}

} // namespace
} // namespace exe_packer
