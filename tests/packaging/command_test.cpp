// The argument vector: six or eight elements (one more to redo the analysis) in a fixed order,
// every value one element, unchanged, except that a value starting with "-" cannot pass for an
// option.
#include "packaging/command.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

using args = std::vector<std::string>;

struct cmd_case {
    const char* name;
    packing_fields fields;
    args expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name when
// a test fails.
void PrintTo(const cmd_case& c, std::ostream* os) {
    *os << c.name;
}

class argument_vector : public ::testing::TestWithParam<cmd_case> {};

// Comparing whole vectors pins the order, the number of elements and each value at once, so a
// split or trimmed value fails too.
TEST_P(argument_vector, is_built_exactly) {
    EXPECT_EQ(build_cmd(GetParam().fields), GetParam().expected);
}

const args head{"pyinstaller", "--onefile", "--noconsole", "--distpath"};

// Works on a copy, so head stays the same for every case. The tail must begin with the value of
// --distpath: {"dist", "a.py"} makes the six elements that end in "--distpath", "dist", "a.py".
args with_head(args tail) {
    args full = head;
    full.insert(full.end(), tail.begin(), tail.end());
    return full;
}

// The fields are given as script, icon, output directory, while the expected tail has the
// directory first. An empty icon drops both "--icon" and its value. A value with a leading dash
// gains "./", so "-h" becomes "./-h". The case names become test names, so they must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    cases, argument_vector,
    ::testing::Values(
        cmd_case{"no_icon_six_elements", {"a.py", "", "dist"}, with_head({"dist", "a.py"})},
        cmd_case{"icon_after_script",
                 {"a.py", "i.ico", "dist"},
                 with_head({"dist", "a.py", "--icon", "i.ico"})},
        cmd_case{"spaces_kept_whole",
                 {"/home/me/my script.py", " i .png ", "/tmp/out dir/"},
                 with_head({"/tmp/out dir/", "/home/me/my script.py", "--icon", " i .png "})},
        cmd_case{"shell_characters_untouched",
                 {"$(rm -rf ~);`x`|&>*.py", "'\"q\".ico", "C:\\out dir\\"},
                 with_head({"C:\\out dir\\", "$(rm -rf ~);`x`|&>*.py", "--icon", "'\"q\".ico"})},
        cmd_case{"non_ascii",
                 {"脚本/程序.py", "图标.ico", "输出 目录"},
                 with_head({"输出 目录", "脚本/程序.py", "--icon", "图标.ico"})},
        cmd_case{"leading_dash_becomes_relative_path",
                 {"-h", "--icon", "-o"},
                 with_head({"./-o", "./-h", "--icon", "./--icon"})},
        cmd_case{"dash_inside_is_kept", {"a-b.py", "", "x-"}, with_head({"x-", "a-b.py"})},
        cmd_case{"relative_kept_relative", {"../a.py", "", "."}, with_head({".", "../a.py"})}),
    [](const auto& info) { return std::string(info.param.name); });

// To redo the tool's analysis, "--clean" comes before the script and nothing else changes.
TEST(argument_vector, redoing_the_analysis_puts_clean_before_the_script) {
    EXPECT_EQ(build_cmd({"a.py", "", "dist"}, analysis::redone),
              with_head({"dist", "--clean", "a.py"}));
    EXPECT_EQ(build_cmd({"-h", "图标.ico", "输出 目录"}, analysis::redone),
              with_head({"输出 目录", "--clean", "./-h", "--icon", "图标.ico"}));
    EXPECT_EQ(build_cmd({"a.py", "", "dist"}, analysis::reused), with_head({"dist", "a.py"}));
}

} // namespace
} // namespace exe_packer
