// Where a view cuts a text into the lines it shows: at every kind of line break, and a long
// line in pieces that hold all of it, never inside a character.
#include "packaging/display_pieces.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace exe_packer {
namespace {

using starts = std::vector<std::pair<std::size_t, bool>>;

template <class Char> starts starts_of(std::basic_string_view<Char> text, std::size_t longest) {
    starts found;
    for_each_display_line_start(
        text, [&found](std::size_t start, bool cut) { found.emplace_back(start, cut); }, longest);
    return found;
}

struct start_case {
    const char* name;
    std::u16string text;
    starts expected;
};

// Pieces of 4 here, so that a line of a few characters is long.
TEST(display_pieces, lines_start_after_each_break_and_every_longest_characters) {
    const std::vector<start_case> cases{
        {"empty", u"", {}},
        {"short line", u"abcd", {}},
        {"LF, CR LF, lone CR", u"a\nb\r\nc\rd", {{2, false}, {5, false}, {7, false}}},
        {"ending with a break", u"a\n", {{2, false}}},
        {"one line cut twice", u"abcdefghij", {{4, true}, {8, true}}},
        {"cut restarts after a break", u"abc\nabcdefg", {{4, false}, {8, true}}},
        {"a break right at the length", u"abcd\nefgh", {{5, false}}},
        // U+1F600 with its high half the last unit of the first piece: it moves to the next.
        {"surrogate pair kept whole", u"abc\U0001F600efgh", {{3, true}, {7, true}}},
    };
    for (const start_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(starts_of(std::u16string_view(c.text), 4), c.expected);
    }
}

// In UTF-8 a piece never begins with a continuation byte.
TEST(display_pieces, utf8_sequences_are_kept_whole) {
    const std::string text = "ab打包失败"; // 2 + 4 * 3 bytes
    EXPECT_EQ(starts_of(std::string_view(text), 4),
              (starts{{2, true}, {5, true}, {8, true}, {11, true}}));
}

// A giant line at the real length: the cuts are every longest_display_piece characters and
// the pieces between them add up to the whole line.
TEST(display_pieces, cuts_of_a_giant_line_cover_it) {
    const std::u16string line(5 * longest_display_piece + 7, u'x');
    const std::vector<std::size_t> cuts = display_piece_cuts(std::u16string_view(line));
    ASSERT_EQ(cuts.size(), 5U);
    for (std::size_t piece = 0; piece < cuts.size(); ++piece) {
        EXPECT_EQ(cuts[piece], (piece + 1) * longest_display_piece);
    }
    EXPECT_TRUE(display_piece_cuts(std::u16string_view(u"short\nlines\n")).empty());
}

} // namespace
} // namespace exe_packer
