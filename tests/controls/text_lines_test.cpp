// The text view's line index: where its lines start and end, at every kind of line break and in
// pieces of a very long line, and how the caret steps over a CR LF and a surrogate pair; the
// same over UTF-8, which the view keeps, and how its byte positions map to the UTF-16 units the
// system counts in.
#include "controls/shown_units.h"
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

// In UTF-8 the caret steps over a whole character of two, three or four bytes, and over CR LF.
TEST(utf8_text_lines, step_over_a_line_break_or_a_character_of_several_bytes_as_one) {
    // a0 é1-2 CR3 LF4 中5-7 😀8-11 LF12 b13, end 14.
    const std::string text = "a\xC3\xA9\r\n\xE4\xB8\xAD\xF0\x9F\x98\x80\nb";
    const utf8_text_lines lines(text);
    ASSERT_EQ(lines.count(), 3u);
    EXPECT_EQ(lines.line(0), "a\xC3\xA9");
    EXPECT_EQ(lines.line(1), "\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(lines.line(2), "b");
    const std::vector<std::size_t> forward{1, 3, 5, 8, 12, 13, 14, 14};
    std::size_t at = 0;
    for (const std::size_t expected : forward) {
        at = lines.after(at);
        EXPECT_EQ(at, expected);
    }
    const std::vector<std::size_t> back{13, 12, 8, 5, 3, 1, 0, 0};
    for (const std::size_t expected : back) {
        at = lines.before(at);
        EXPECT_EQ(at, expected);
    }
}

// A long UTF-8 line is cut into pieces of whole characters, and the pieces hold all of it.
TEST(utf8_text_lines, cut_a_long_line_never_inside_a_character) {
    constexpr std::size_t piece = utf8_text_lines::longest_piece;
    // A 4-byte character across the first cut: it moves whole to the second piece.
    std::string text(piece - 2, 'x');
    text += "\xF0\x9F\x98\x80";
    for (int at = 0; at < 400; ++at) {
        text += "\xE4\xB8\xAD"; // 中
    }
    const utf8_text_lines lines(text);
    ASSERT_EQ(lines.count(), 3u);
    EXPECT_EQ(lines.start(1), piece - 2);
    std::string joined;
    for (std::size_t line = 0; line < lines.count(); ++line) {
        const std::string_view part = lines.line(line);
        ASSERT_FALSE(part.empty());
        EXPECT_NE(static_cast<unsigned char>(part.front()) & 0xC0U, 0x80U) << "line " << line;
        joined += part;
    }
    EXPECT_EQ(joined, text);
}

// Positions as the system counts them (UTF-16 units, a CR before each LF that has none) and back.
TEST(shown_units, count_utf16_units_and_find_the_byte_of_a_unit) {
    // a0 é1-2 LF3 中4-6 😀7-10 CR11 LF12 b13, end 14.
    const std::string text = "a\xC3\xA9\n\xE4\xB8\xAD\xF0\x9F\x98\x80\r\nb";
    EXPECT_EQ(shown_units(text, false), 9u); // a é LF 中 pair CR LF b
    EXPECT_EQ(shown_units(text, true), 10u); // and a CR before the first LF
    struct unit_case {
        std::size_t units;
        std::size_t byte; // with crlf
    };
    // Shown: a0 é1 CR2 LF3 中4 high5 low6 CR7 LF8 b9, end 10.
    const std::vector<unit_case> cases{{0, 0},   {1, 1},   {2, 3},    {3, 3},  {4, 4},
                                       {5, 7},   {6, 7},   {7, 11},   {8, 12}, {9, 13},
                                       {10, 14}, {11, 14}, {1000, 14}};
    for (const unit_case& c : cases) {
        EXPECT_EQ(byte_of_shown_unit(text, c.units, true), c.byte) << "unit " << c.units;
    }
    // Each character's start, counted back into units, is where it is shown.
    for (const std::size_t byte : {0U, 1U, 3U, 4U, 7U, 11U, 12U, 13U, 14U}) {
        EXPECT_EQ(byte_of_shown_unit(text, shown_units(text.substr(0, byte), true), true), byte);
    }
    EXPECT_EQ(byte_of_shown_unit(text, 3, false), 4u) << "without CRs the LF is unit 3";
}

} // namespace
} // namespace exe_packer::win32
