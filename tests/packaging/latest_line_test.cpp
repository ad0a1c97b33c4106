// The status line's text follows the tool's standard error read by read: the last line that
// shows anything, the part of a line written so far, the piece after a carriage return, each
// line decoded on its own as the box decodes and shown by its rules, and no character or escape
// sequence shown before all of its bytes have come.
#include "packaging/latest_line.h"

#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer {
namespace {

const std::string fffd = "\xEF\xBF\xBD";

// A double-byte system encoding in miniature, as GBK is: a lead byte from 0x81 and a trail
// byte from 0x40 make one character; a byte that is neither, or a lead with no trail, is
// undecodable. ASCII is itself.
std::string decode_double_byte(std::string_view bytes) {
    static const std::map<std::string, std::string, std::less<>> characters{
        {"\xC4\xE3", "你"}, {"\xBA\xC3", "好"}, {"\xB4\xF2", "打"}, {"\xB0\xFC", "包"}};
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (byte < 0x80) {
            text.push_back(bytes[at]);
            continue;
        }
        const bool pair = byte >= 0x81 && byte <= 0xFE && at + 1 < bytes.size() &&
                          static_cast<unsigned char>(bytes[at + 1]) >= 0x40;
        if (!pair) {
            text += fffd;
            continue;
        }
        const auto known = characters.find(bytes.substr(at, 2));
        text += known == characters.end() ? "?" : known->second;
        ++at;
    }
    return text;
}

const system_decoder double_byte{decode_double_byte};

std::string shown_after(const std::vector<std::string>& reads) {
    latest_line line;
    for (const std::string& read : reads) {
        line.append(read);
    }
    return line.text(double_byte);
}

struct line_case {
    const char* name;
    std::vector<std::string> reads;
    std::string shown;
};

void PrintTo(const line_case& c, std::ostream* os) {
    *os << c.name;
}

class latest_line_shows : public ::testing::TestWithParam<line_case> {};

TEST_P(latest_line_shows, the_line_the_tool_wrote_last) {
    EXPECT_EQ(shown_after(GetParam().reads), GetParam().shown);
}

const std::string long_ascii(10'000, 'x');

std::string repeated(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// 4096 bytes of three-byte characters end one byte into the 1366th.
const std::string long_chinese = repeated("打", 3'000);
const std::string long_chinese_kept = repeated("打", latest_line::kept_bytes / 3);

INSTANTIATE_TEST_SUITE_P(
    cases, latest_line_shows,
    ::testing::Values(
        line_case{"nothing_yet", {}, ""},
        line_case{"a_finished_line", {"4100 INFO: Building PYZ\n"}, "4100 INFO: Building PYZ"},
        line_case{"the_last_of_many_in_one_read", {"one\ntwo\nthree\n"}, "three"},
        line_case{"blank_lines_after_it_change_nothing",
                  {"Building EXE\n", "\n  \n\t\n", "  "},
                  "Building EXE"},
        line_case{"a_line_so_far", {"done\nBuil", "ding"}, "Building"},
        line_case{"a_line_over_three_reads", {"Bui", "ld", "ing\n\n"}, "Building"},
        line_case{"the_next_line_begun", {"Bui", "lding\nx"}, "x"},
        line_case{"redrawn_with_carriage_returns", {"10%\r20%", "\r30%"}, "30%"},
        line_case{"a_carriage_return_at_the_end", {"10%\r20%\r"}, "20%"},
        line_case{"cr_lf", {"abc\r\n"}, "abc"},
        line_case{"cr_and_lf_in_two_reads", {"abc\r", "\n"}, "abc"},
        // The box's rules: escape sequences removed, controls as U+FFFD; a tab is a space here.
        line_case{"controls_as_stand_ins",
                  {std::string("a\tb\x1b[0m\x7f c\0d\x07\n", 14)},
                  "a b" + fffd + " c" + fffd + "d" + fffd},
        line_case{"c1_controls_as_stand_ins", {"x\xC2\x85y\xC2\xA0z\n"}, "x" + fffd + "y\xC2\xA0z"},
        line_case{"colours_removed", {"\x1b[1;31mERROR\x1b[0m: no module\n"}, "ERROR: no module"},
        line_case{"a_title_sequence_removed",
                  {"\x1b]0;pyinstaller\x07"
                   "Building \x1b]2;\xE6\x89\x93\x1b\\EXE\n"},
                  "Building EXE"},
        line_case{"bidirectional_controls_as_stand_ins",
                  {"a.py\xE2\x80\xAEyp.exe \xE2\x81\xA6x\xE2\x81\xA9\n"},
                  "a.py" + fffd + "yp.exe " + fffd + "x" + fffd},
        line_case{"a_line_of_zero_width_characters_keeps_the_last",
                  {"Building EXE\n", "\xE2\x80\x8B\xE2\x80\x8D\xEF\xBB\xBF\xE3\x80\x80\n"},
                  "Building EXE"},
        line_case{"zero_width_characters_so_far_keep_the_last",
                  {"Building EXE\n\xE2\x80\x8B\xE2\x81\xA0"},
                  "Building EXE"},
        line_case{"a_line_of_escape_sequences_keeps_the_last",
                  {"Building EXE\n", "\x1b[0m\x1b[K\x1b]0;t\x07\n\x1b[2K\r"},
                  "Building EXE"},
        line_case{
            "a_line_of_controls_keeps_the_last", {"Building EXE\n\x07\x1b\x7f\n"}, "Building EXE"},
        line_case{"an_escape_sequence_cut_by_the_read_waits", {"Building\x1b[3"}, "Building"},
        line_case{"and_is_removed_once_complete", {"Building\x1b[3", "1m EXE"}, "Building EXE"},
        line_case{"a_title_cut_by_the_read_waits", {"ok\n\x1b]0;\xE6\x89"}, "ok"},
        line_case{
            "an_unfinished_sequence_in_a_finished_line_shows", {"a\x1b[3\n"}, "a" + fffd + "[3"},
        line_case{"a_system_encoding_line_with_colours", {"\x1b[32m\xC4\xE3\x1b[0m\n"}, "你"},
        line_case{"invalid_bytes_as_fffd",
                  {"a\xFF"
                   "b\n"},
                  "a" + fffd + "b"},
        line_case{"a_character_cut_by_the_read_waits", {"打包\xE4\xB8"}, "打包"},
        line_case{"and_shows_once_complete", {"打包\xE4\xB8", "\xAD"}, "打包中"},
        line_case{"a_system_encoding_line", {"\xC4\xE3\xBA\xC3\n"}, "你好"},
        line_case{"a_system_encoding_line_so_far", {"\xC4\xE3\xBA\xC3"}, "你好"},
        // 0xBA 0xC3's first byte came alone: it is not yet a character of either encoding.
        line_case{"a_system_encoding_character_cut_waits", {"\xC4\xE3\xBA"}, "你"},
        line_case{"each_line_decoded_on_its_own", {"\xC4\xE3\n打包\n"}, "打包"},
        line_case{"a_system_line_after_a_utf8_one", {"打包\n\xB4\xF2\xB0\xFC\n"}, "打包"},
        line_case{"a_long_line_so_far_shows_its_start",
                  {long_ascii},
                  long_ascii.substr(0, latest_line::kept_bytes)},
        line_case{"a_long_line_cut_inside_a_character", {long_chinese}, long_chinese_kept},
        line_case{"a_long_finished_line_cut_inside_a_character",
                  {long_chinese + "\n"},
                  long_chinese_kept},
        // Of a line longer than what is kept, only the kept part decides whether it is blank.
        line_case{"a_line_blank_as_far_as_kept",
                  {"keep me\n" + std::string(5'000, ' ') + "x\n"},
                  "keep me"},
        line_case{"a_long_line_in_many_reads",
                  std::vector<std::string>(100, std::string(1'000, 'y')),
                  std::string(latest_line::kept_bytes, 'y')}),
    [](const auto& info) { return std::string(info.param.name); });

// However the pipe cuts the stream into reads, the line shown at the end is the same.
TEST(latest_line, does_not_depend_on_where_the_reads_end) {
    const std::vector<std::string> streams{
        "4100 INFO: Building PYZ\r\n4200 INFO: Building PKG\r\n\r\n",
        "10%\r20%\r\n\n30%\r",
        "打包\n\xC4\xE3\xBA\xC3\n  \n\xB4\xF2\xB0\xFC",
        "ok\n" + std::string(5'000, 'z') + "\n\n" + long_chinese,
        "keep me\n" + std::string(5'000, ' ') + "x\n\n",
        "\xE4\xB8\xAD\xFF\r\xE4\xB8\xAD\n",
        "\x1b[1;31mERROR\x1b[0m\n\xE2\x80\x8B\n\x1b]0;\xE4\xB8\xAD\x1b\\x\x1b[3",
        "a\n\x1b]0;" + std::string(5'000, 't') + "\x07\nb\x1b",
    };
    std::mt19937 random(16);
    for (const std::string& stream : streams) {
        const std::string whole = shown_after({stream});
        for (int trial = 0; trial < 200; ++trial) {
            std::vector<std::string> reads;
            std::size_t at = 0;
            while (at < stream.size()) {
                const std::size_t length =
                    std::uniform_int_distribution<std::size_t>(1, 7)(random) % 4 == 0
                        ? std::uniform_int_distribution<std::size_t>(1, 3000)(random)
                        : std::uniform_int_distribution<std::size_t>(1, 4)(random);
                reads.push_back(stream.substr(at, length));
                at += reads.back().size();
            }
            ASSERT_EQ(shown_after(reads), whole)
                << "stream " << &stream - streams.data() << ", trial " << trial;
        }
    }
}

// A front end redraws when the version moves; it must move with every change of the text, and
// should not move for bytes that cannot be shown.
TEST(latest_line, version_moves_whenever_the_text_can_change) {
    const std::vector<std::string> reads{"a",    "b",        "\n",   "",   "\n",       "c\r", "d",
                                         "\xE4", "\xB8",     "\xAD", "\n", "e\x1b",    "[3",  "1m",
                                         "f",    "\xE2\x80", "\x8B", "\n", long_ascii, "x",   "\n"};
    latest_line line;
    std::string text = line.text(double_byte);
    std::uint64_t version = line.version();
    for (const std::string& read : reads) {
        line.append(read);
        const std::string now = line.text(double_byte);
        if (now != text) {
            EXPECT_NE(line.version(), version) << "after \"" << read.substr(0, 10) << '"';
        }
        text = now;
        version = line.version();
    }

    latest_line cut;
    cut.append(long_ascii);
    const std::uint64_t full = cut.version();
    cut.append("more of the same line");
    cut.append("");
    EXPECT_EQ(cut.version(), full);
    cut.append("\n");
    EXPECT_NE(cut.version(), full);
}

TEST(incomplete_utf8_tail, is_the_unfinished_sequence_at_the_end) {
    const std::vector<std::pair<std::string, std::size_t>> cases{
        {"", 0},
        {"abc", 0},
        {"a\xE4", 1},
        {"a\xE4\xB8", 2},
        {"a\xE4\xB8\xAD", 0},
        {"a\xF0\x9F\x93", 3},
        {"a\xF0\x9F\x93\xA6", 0},
        {"a\xE0\x80", 0}, // overlong: already ill formed, nothing can complete it
        {"a\xED\xA0", 0}, // a surrogate
        {"a\xB8", 0},     // a continuation with no lead
        {"a\xFF", 0},
        {"\xC4\xE3", 1}, // a double-byte character of another encoding can look like one
    };
    for (const auto& [bytes, tail] : cases) {
        EXPECT_EQ(incomplete_utf8_tail(bytes), tail) << ::testing::PrintToString(bytes);
    }
}

} // namespace
} // namespace exe_packer
