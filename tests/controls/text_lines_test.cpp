// The text view's line index: where its lines start and end, at every kind of line break and in
// pieces of a very long line, and how the caret steps over a CR LF and a surrogate pair.
#include "controls/text_lines.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace exe_packer::win32 {
namespace {

std::vector<std::wstring> lines_of(const text_lines& lines) {
    std::vector<std::wstring> shown;
    for (std::size_t line = 0; line < lines.count(); ++line) {
        shown.emplace_back(lines.line(line));
    }
    return shown;
}

struct split_case {
    const char* name;
    std::wstring text;
    std::vector<std::wstring> lines;
    std::vector<bool> ends_with_break;
};

TEST(text_lines, split_at_each_kind_of_line_break) {
    const std::vector<split_case> cases{
        {"empty", L"", {L""}, {false}},
        {"one line", L"打包失败！", {L"打包失败！"}, {false}},
        {"LF", L"打包失败！\nERROR", {L"打包失败！", L"ERROR"}, {true, false}},
        {"CR LF, ending with one", L"a\r\nb\r\n", {L"a", L"b", L""}, {true, true, false}},
        {"lone CR", L"a\rb", {L"a", L"b"}, {true, false}},
        {"LF CR is two breaks", L"a\n\rb", {L"a", L"", L"b"}, {true, true, false}},
        {"empty lines", L"\r\n\r\n", {L"", L"", L""}, {true, true, false}},
    };
    for (const split_case& c : cases) {
        SCOPED_TRACE(c.name);
        const text_lines lines(c.text);
        EXPECT_EQ(lines_of(lines), c.lines);
        ASSERT_EQ(lines.count(), c.ends_with_break.size());
        for (std::size_t line = 0; line < lines.count(); ++line) {
            EXPECT_EQ(lines.ends_with_break(line), c.ends_with_break[line]) << "line " << line;
        }
    }
}

// A line longer than the longest piece is shown in pieces of that many characters, never between
// the halves of a surrogate pair, and the pieces hold the whole line.
TEST(text_lines, cut_a_long_line_into_pieces_but_never_a_surrogate_pair) {
    constexpr std::size_t piece = text_lines::longest_piece;
    const std::wstring plain(2 * piece + 5, L'x');
    const text_lines plain_lines(plain);
    ASSERT_EQ(plain_lines.count(), 3u);
    EXPECT_EQ(plain_lines.start(1), piece);
    EXPECT_EQ(plain_lines.start(2), 2 * piece);
    EXPECT_EQ(plain_lines.line(2), std::wstring(5, L'x'));
    EXPECT_FALSE(plain_lines.ends_with_break(0));

    // U+1F600 as UTF-16, its high half the last unit of the first piece.
    std::wstring paired(piece - 1, L'x');
    paired += L'\xD83D';
    paired += L'\xDE00';
    paired += L"yz\nnext";
    const text_lines paired_lines(paired);
    ASSERT_EQ(paired_lines.count(), 3u);
    EXPECT_EQ(paired_lines.start(1), piece - 1) << "the pair moves whole to the next piece";
    EXPECT_EQ(paired_lines.line(1), std::wstring(L"\xD83D\xDE00yz"));
    EXPECT_EQ(paired_lines.line(2), L"next");
}

TEST(text_lines, find_the_line_of_a_position_and_the_longest_line) {
    const std::wstring text = L"ab\r\ncdef\r\n\r\ng";
    const text_lines lines(text);
    // Positions: a0 b1 CR2 LF3 c4 d5 e6 f7 CR8 LF9 CR10 LF11 g12, end 13.
    const std::vector<std::pair<std::size_t, std::size_t>> line_of{
        {0, 0}, {2, 0}, {3, 0}, {4, 1}, {8, 1}, {10, 2}, {11, 2}, {12, 3}, {13, 3}};
    for (const auto& [position, line] : line_of) {
        EXPECT_EQ(lines.line_of(position), line) << "position " << position;
    }
    EXPECT_EQ(lines.end(1), 8u);
    EXPECT_EQ(lines.longest(), L"cdef");
    // At the boundary of two pieces, the later one.
    const std::wstring long_line(text_lines::longest_piece + 1, L'x');
    EXPECT_EQ(text_lines(long_line).line_of(text_lines::longest_piece), 1u);
}

// The caret steps over a CR LF and a surrogate pair as over one character, and stops at the
// text's ends.
TEST(text_lines, step_over_a_line_break_or_a_surrogate_pair_as_one_character) {
    const std::wstring text = L"a\r\n\xD83D\xDE00\rb";
    // a0 CR1 LF2 high3 low4 CR5 b6, end 7.
    const text_lines lines(text);
    const std::vector<std::size_t> forward{1, 3, 5, 6, 7, 7};
    std::size_t at = 0;
    for (const std::size_t expected : forward) {
        at = lines.after(at);
        EXPECT_EQ(at, expected);
    }
    const std::vector<std::size_t> back{6, 5, 3, 1, 0, 0};
    for (const std::size_t expected : back) {
        at = lines.before(at);
        EXPECT_EQ(at, expected);
    }
}

} // namespace
} // namespace exe_packer::win32
