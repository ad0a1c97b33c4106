// The command line handed to CreateProcess must split back, by the C runtime's rules, into
// exactly the vector we meant.
#include "packaging/windows_command_line.h"
#include "windows_command_line_parser.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

using testing::parse_windows_command_line;

// Quoting is checked in two ways: hand-picked arguments must give an exact string, and whole
// vectors passed through build_windows_command_line must come back unchanged from
// parse_windows_command_line. The program name has its own quoting function and tests, since the C
// runtime reads the first token by simpler rules than the rest. The last tests measure a line in
// UTF-16 units and pin both sides of the length limit.
struct quoting_case {
    const char* name;
    std::string argument;
    std::string quoted;
};

void PrintTo(const quoting_case& c, std::ostream* os) {
    *os << c.name;
}

class argument_quoting : public ::testing::TestWithParam<quoting_case> {};

TEST_P(argument_quoting, is_exact_and_splits_back) {
    const auto& [name, argument, quoted] = GetParam();
    EXPECT_EQ(quote_windows_argument(argument), quoted);
    // The argument must not stand first: in the program name a backslash does not escape a quote.
    // The size check then shows that the argument neither split nor vanished, and guards the read
    // of argv[1].
    const auto argv = parse_windows_command_line("p.exe " + quoted);
    ASSERT_EQ(argv.size(), 2U);
    EXPECT_EQ(argv[1], argument);
}

// Backslashes are literal unless a quote follows the run. Two backslashes before a quote therefore
// become five: 2 * 2 for the run plus one to escape the quote. A trailing backslash is doubled
// only when a closing quote is added after it, and an empty argument needs a bare pair of quotes
// to exist at all.
INSTANTIATE_TEST_SUITE_P(
    cases, argument_quoting,
    ::testing::Values(
        quoting_case{"plain", "--onefile", "--onefile"},
        quoting_case{"plain_backslashes_untouched", "C:\\out\\dir\\", "C:\\out\\dir\\"},
        quoting_case{"empty", "", "\"\""},
        quoting_case{"space", "C:\\my dir\\a.py", "\"C:\\my dir\\a.py\""},
        quoting_case{"tab", "a\tb", "\"a\tb\""},
        quoting_case{"trailing_backslash_in_quotes", "C:\\out dir\\", "\"C:\\out dir\\\\\""},
        quoting_case{"quote", "say \"hi\"", "\"say \\\"hi\\\"\""},
        quoting_case{"backslashes_then_quote", "a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
        quoting_case{"only_quote", "\"", "\"\\\"\""},
        quoting_case{"chinese", "D:\\打包 目录\\脚本.py", "\"D:\\打包 目录\\脚本.py\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(windows_command_line, program_name_is_only_quoted) {
    EXPECT_EQ(quote_windows_program_name("C:\\Tools\\pyinstaller.exe"),
              "C:\\Tools\\pyinstaller.exe");
    EXPECT_EQ(quote_windows_program_name("C:\\Program Files\\py\\pyinstaller.exe"),
              "\"C:\\Program Files\\py\\pyinstaller.exe\"");
    // The first token has no escape for a quote, so such a name cannot be expressed and is
    // refused.
    EXPECT_THROW(quote_windows_program_name("a\"b"), std::invalid_argument);
}

TEST(windows_command_line, the_packing_vector_round_trips) {
    const std::vector<std::string> cmd{"C:\\Program Files\\Python\\Scripts\\pyinstaller.exe",
                                       "--onefile",
                                       "--noconsole",
                                       "--distpath",
                                       "C:\\导出 目录\\",
                                       "C:\\src\\\"odd\" name.py",
                                       "--icon",
                                       ""};
    EXPECT_EQ(parse_windows_command_line(build_windows_command_line(cmd)), cmd);
}

// Random vectors over the characters that matter to the rules, plus multi-byte UTF-8.
TEST(windows_command_line, random_vectors_round_trip) {
    // The two-character pieces make longer runs of backslashes and quotes more frequent.
    const std::vector<std::string> pieces{"\\", "\"", " ", "\t", "a", "-", "图", "\\\\", "\"\""};
    std::mt19937 random(42);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    // A length of 0 yields empty arguments, which must survive too.
    std::uniform_int_distribution<int> length(0, 8);
    std::uniform_int_distribution<int> count(1, 6);
    for (int round = 0; round < 2000; ++round) {
        // The program name stays fixed, because a random one could contain a quote, which the
        // first token cannot carry.
        std::vector<std::string> cmd{"C:\\bin\\tool.exe"};
        for (int argument = count(random); argument > 0; --argument) {
            std::string value;
            for (int at = length(random); at > 0; --at) {
                value += pieces[piece(random)];
            }
            cmd.push_back(value);
        }
        const std::string line = build_windows_command_line(cmd);
        ASSERT_EQ(parse_windows_command_line(line), cmd) << "line: " << line;
    }
}

TEST(windows_command_line, length_is_counted_in_utf16_units) {
    EXPECT_EQ(utf16_length(""), 0U);
    EXPECT_EQ(utf16_length("a.py"), 4U);
    EXPECT_EQ(utf16_length("打包.py"), 5U);
    // One character above U+FFFF takes four UTF-8 bytes but two UTF-16 units.
    EXPECT_EQ(utf16_length("\xF0\x9F\x93\xA6"), 2U); // a surrogate pair
}

TEST(windows_command_line, limit_counts_the_terminating_nul) {
    // With the NUL this fills the limit exactly; one more character exceeds it.
    const std::string longest(windows_command_line_limit - 1, 'a');
    EXPECT_FALSE(exceeds_windows_command_line_limit(longest));
    EXPECT_TRUE(exceeds_windows_command_line_limit(longest + "a"));
    // Chinese counts one unit a character, though UTF-8 spends three bytes on it.
    std::string chinese;
    // Runs limit - 1 times, so the text sits on the same boundary as the ASCII line; counting
    // bytes would already put it over.
    for (std::size_t at = 0; at + 1 < windows_command_line_limit; ++at) {
        chinese.append("包");
    }
    EXPECT_FALSE(exceeds_windows_command_line_limit(chinese));
    EXPECT_TRUE(exceeds_windows_command_line_limit(chinese + "\xF0\x9F\x93\xA6"));
}

} // namespace
} // namespace exe_packer
