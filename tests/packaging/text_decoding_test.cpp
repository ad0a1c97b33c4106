// Bytes from a child become valid UTF-8, one U+FFFD for each maximal ill-formed subpart; a report
// that is no UTF-8 as a whole is read in the system's encoding.
#include "packaging/text_decoding.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer {
namespace {

const std::string fffd = "\xEF\xBF\xBD";

struct decoding_case {
    const char* name;
    std::string bytes;
    std::string expected;
};

void PrintTo(const decoding_case& c, std::ostream* os) {
    *os << c.name;
}

class utf8_repair : public ::testing::TestWithParam<decoding_case> {};

TEST_P(utf8_repair, replaces_each_maximal_subpart) {
    EXPECT_EQ(to_valid_utf8(GetParam().bytes), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    cases, utf8_repair,
    ::testing::Values(
        decoding_case{"ascii", "plain text", "plain text"},
        decoding_case{"chinese_and_emoji", "打包 \xF0\x9F\x93\xA6", "打包 \xF0\x9F\x93\xA6"},
        decoding_case{"nul_kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        decoding_case{"lone_continuation", "a\x80z", "a" + fffd + "z"},
        decoding_case{"overlong_lead", "\xC0\xAF", fffd + fffd},
        decoding_case{"truncated_three_byte_is_one", "\xE6\x89z", fffd + "z"},
        decoding_case{"truncated_at_end", "ok\xE6\x89", "ok" + fffd},
        decoding_case{"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        decoding_case{"beyond_u10ffff", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
        decoding_case{"f5_and_ff", "\xF5\xFF", fffd + fffd},
        // Unicode's own example: 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
        decoding_case{"unicode_table_3_8", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                      "a" + fffd + fffd + fffd + "b" + fffd + "c" + fffd + fffd + "d"},
        decoding_case{"gbk_bytes_are_not_utf8", "\xB4\xF2\xB0\xFC", fffd + fffd + fffd}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(utf8_repair, leaves_valid_text_alone_and_is_idempotent) {
    std::mt19937 random(20261218);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        for (int at = 0; at < 64; ++at) {
            bytes.push_back(static_cast<char>(byte(random)));
        }
        const std::string once = to_valid_utf8(bytes);
        EXPECT_EQ(to_valid_utf8(once), once) << "round " << round;
    }
}

TEST(utf8_validity, agrees_with_the_repair) {
    // Valid exactly when the repair has nothing to replace; the table above covers each way a
    // sequence goes wrong.
    std::mt19937 random(20261219);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        // Mostly well-formed text, with a stray byte now and then.
        for (int at = 0; at < 16; ++at) {
            if (byte(random) < 16) {
                bytes.push_back(static_cast<char>(byte(random)));
            } else {
                bytes.append(at % 2 == 0 ? "错" : "a");
            }
        }
        EXPECT_EQ(is_valid_utf8(bytes), to_valid_utf8(bytes) == bytes) << "round " << round;
    }
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("错误：找不到模块 \xF0\x9F\x93\xA6"));
    EXPECT_FALSE(is_valid_utf8("ok\xE6\x89"));
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80"));
}

TEST(text_decoding, a_codeset_names_utf8_whatever_its_spelling) {
    for (const std::string_view name : {"UTF-8", "utf8", "UTF_8", "Utf-8"}) {
        EXPECT_TRUE(is_utf8_codeset(name)) << name;
    }
    // A locale in another encoding is read in that encoding, never passed through as UTF-8.
    for (const std::string_view name : {"GB18030", "ANSI_X3.4-1968", "UTF-16", "utf", ""}) {
        EXPECT_FALSE(is_utf8_codeset(name)) << name;
    }
}

struct tool_output_case {
    const char* name;
    std::string bytes;
    bool decoded_from_system;
};

void PrintTo(const tool_output_case& c, std::ostream* os) {
    *os << c.name;
}

class tool_output : public ::testing::TestWithParam<tool_output_case> {};

TEST_P(tool_output, is_utf8_when_valid_as_a_whole_else_the_system_encoding) {
    std::vector<std::string> handed_to_system;
    const std::string decoded =
        decode_tool_output(GetParam().bytes, [&handed_to_system](std::string_view bytes) {
            handed_to_system.emplace_back(bytes);
            return std::string("from the system");
        });
    if (GetParam().decoded_from_system) {
        ASSERT_EQ(handed_to_system.size(), 1U);
        EXPECT_EQ(handed_to_system[0], GetParam().bytes);
        EXPECT_EQ(decoded, "from the system");
    } else {
        EXPECT_TRUE(handed_to_system.empty());
        EXPECT_EQ(decoded, GetParam().bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    cases, tool_output,
    ::testing::Values(
        tool_output_case{"ascii", "ERROR: Script file 'a.py' does not exist.\r\n", false},
        tool_output_case{"empty", "", false},
        // What Python 3.15, or any Python in a C locale, writes for 错误：找不到模块.
        tool_output_case{"utf8_chinese",
                         "\xE9\x94\x99\xE8\xAF\xAF\xEF\xBC\x9A\xE6\x89\xBE\xE4\xB8\x8D\xE5\x88"
                         "\xB0\xE6\xA8\xA1\xE5\x9D\x97",
                         false},
        // The same words in GBK, as an older Python writes them on a Chinese Windows.
        tool_output_case{"gbk_chinese",
                         "\xB4\xED\xCE\xF3\xA3\xBA\xD5\xD2\xB2\xBB\xB5\xBD\xC4\xA3\xBF\xE9", true},
        // One bad byte at the very end is enough: the whole report is no UTF-8.
        tool_output_case{"utf8_then_one_stray_byte", "\xE9\x94\x99\xE8\xAF\xAF\xFF", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace exe_packer
