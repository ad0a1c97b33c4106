// A field counts as empty when it is empty or only whitespace, whatever whitespace a keyboard
// or an input method gives; anything else in it, even a character that shows nothing, makes it
// a value.
#include "packaging/blank_field.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace exe_packer {
namespace {

TEST(is_blank_field, only_for_nothing_but_whitespace) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"", true},
        {" ", true},
        {"   ", true},
        {"\t \r\n", true},
        {"\xE3\x80\x80", true},                     // the ideographic space of a Chinese keyboard
        {"\xC2\xA0\xE2\x80\x83\xE2\x80\xAF", true}, // no-break, em and narrow no-break spaces
        {"a", false},
        {" a.py", false},
        {"a.py ", false},
        {"  \xE8\x84\x9A\xE6\x9C\xAC  ", false}, // 脚本 between spaces
        {"\xE2\x80\x8B", false},                 // a zero-width space is no whitespace
        {" \xFF ", false},                       // nor is a byte that is no UTF-8
        {std::string(" \0 ", 3), false},
    };
    for (const auto& [text, blank] : cases) {
        EXPECT_EQ(is_blank_field(text), blank) << ::testing::PrintToString(text);
    }
}

} // namespace
} // namespace exe_packer
