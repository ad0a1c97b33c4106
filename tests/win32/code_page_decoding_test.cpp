// Standard error in the ANSI code page, decoded with every bad byte shown as U+FFFD.
#include "platform/code_page_decoding.h"

#include <gtest/gtest.h>

namespace exe_packer::win32 {
namespace {

TEST(code_page_decoding, decodes_each_code_page_and_replaces_what_does_not_decode) {
    struct case_ {
        UINT code_page;
        std::string bytes;
        std::string expected; // UTF-8
    };
    const std::vector<case_> cases{
        {936, "\xB4\xED\xCE\xF3 error", "错误 error"},
        {936,
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                   // not a character at all
        {936, "\xB4\xED\xB4", "错\xEF\xBF\xBD"}, // lead byte cut off at the end
        {936, "\x81\x20x", "\xEF\xBF\xBD x"},    // lead byte, bad trail byte
        {932, "\x82\xA0\x82", "あ\xEF\xBF\xBD"},
        {1252, "caf\xE9\r\n", "caf\xC3\xA9\r\n"},
        {65001, "ok \xC3\xA9 \xFF", "ok \xC3\xA9 \xFF"}, // left for the core to repair
        {936, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code_page);
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(decode_code_page(c.bytes, c.code_page), c.expected);
    }
}

TEST(code_page_decoding, a_bad_byte_costs_only_itself_in_a_long_text) {
    std::string bytes(100000, 'a');
    bytes[50000] = '\xFF';
    const std::string decoded = decode_code_page(bytes, 936);
    EXPECT_EQ(decoded.size(), bytes.size() - 1 + 3);
    EXPECT_EQ(decoded.substr(50000, 3), "\xEF\xBF\xBD");
}

} // namespace
} // namespace exe_packer::win32
