// What Ctrl+C copies from a box: the selection in the report when there is one, otherwise the
// whole box as the ordinary message box of Windows copies itself.
#include "packaging/box_copy.h"

#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace exe_packer {
namespace {

struct copy_case {
    const char* name;
    box_copy_source shown;
    std::string expected;
};

void PrintTo(const copy_case& c, std::ostream* os) {
    *os << c.name;
}

class copied_text : public ::testing::TestWithParam<copy_case> {};

TEST_P(copied_text, takes_the_selection_or_the_whole_box) {
    EXPECT_EQ(text_to_copy(GetParam().shown), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    cases, copied_text,
    ::testing::Values(
        copy_case{"chinese_failure_box",
                  {"错误", "打包失败！\nERROR: 找不到模块\n", "确定", ""},
                  "---------------------------\n"
                  "错误\n"
                  "---------------------------\n"
                  "打包失败！\nERROR: 找不到模块\n\n"
                  "---------------------------\n"
                  "确定   \n"
                  "---------------------------\n"},
        copy_case{"english_button_one_line_message",
                  {"成功", "打包成功！", "OK", ""},
                  "---------------------------\n"
                  "成功\n"
                  "---------------------------\n"
                  "打包成功！\n"
                  "---------------------------\n"
                  "OK   \n"
                  "---------------------------\n"},
        // The rules stay where they are around an empty part.
        copy_case{"empty_message",
                  {"错误", "", "确定", ""},
                  "---------------------------\n"
                  "错误\n"
                  "---------------------------\n"
                  "\n"
                  "---------------------------\n"
                  "确定   \n"
                  "---------------------------\n"},
        copy_case{"selection_in_the_report",
                  {"错误", "打包失败！\nERROR: 找不到模块\n", "确定", "找不到"},
                  "找不到"},
        // What was selected is copied as it was, line feeds and surrounding spaces too.
        copy_case{"selection_over_lines",
                  {"错误", "打包失败！\n a\n b \n", "确定", " a\n b "},
                  " a\n b "}),
    [](const auto& info) { return std::string(info.param.name); });

// Two buttons share their line, each followed by three spaces, as Windows copies its box of
// two; a selection is still copied alone.
TEST(copied_text, lists_every_button_of_the_box) {
    constexpr std::array<std::string_view, 1> open_folder{"打开所在文件夹"};
    const std::string whole = "---------------------------\n"
                              "成功\n"
                              "---------------------------\n"
                              "打包成功！\n"
                              "---------------------------\n"
                              "确定   打开所在文件夹   \n"
                              "---------------------------\n";
    EXPECT_EQ(text_to_copy({"成功", "打包成功！", "确定", "", open_folder}), whole);
    constexpr std::array<std::string_view, 2> both{"确定", "打开所在文件夹"};
    EXPECT_EQ(box_copy_form("成功", "打包成功！", both), whole);
    EXPECT_EQ(text_to_copy({"成功", "打包成功！", "确定", "成功", open_folder}), "成功");
}

// A Windows box holds its parts in wide characters with CR LF line ends and copies them so:
// every line of the form ends in CR LF, the message's own line ends stay as they are.
TEST(copied_text, in_wide_characters_ends_each_line_of_the_form_with_the_line_end_given) {
    constexpr std::array<std::wstring_view, 1> open_folder{L"打开所在文件夹"};
    const wide_box_copy_source failure{L"错误", L"打包失败！\r\nERROR: 找不到模块\r\n", L"确定",
                                       L""};
    EXPECT_EQ(text_to_copy(failure, L"\r\n"), L"---------------------------\r\n"
                                              L"错误\r\n"
                                              L"---------------------------\r\n"
                                              L"打包失败！\r\nERROR: 找不到模块\r\n\r\n"
                                              L"---------------------------\r\n"
                                              L"确定   \r\n"
                                              L"---------------------------\r\n");
    const wide_box_copy_source success{L"成功", L"打包成功！", L"OK", L"", open_folder};
    EXPECT_EQ(text_to_copy(success, L"\r\n"), L"---------------------------\r\n"
                                              L"成功\r\n"
                                              L"---------------------------\r\n"
                                              L"打包成功！\r\n"
                                              L"---------------------------\r\n"
                                              L"OK   打开所在文件夹   \r\n"
                                              L"---------------------------\r\n");
    const wide_box_copy_source selected{L"错误", L"打包失败！\r\n a\r\n b \r\n", L"确定",
                                        L" a\r\n b "};
    EXPECT_EQ(text_to_copy(selected, L"\r\n"), L" a\r\n b ");
}

TEST(copy_form, is_the_whole_box_between_rules_of_27_dashes) {
    EXPECT_EQ(copy_form_rule, std::string(27, '-'));
    EXPECT_EQ(box_copy_form("警告", "请选择导出目录。", "确定"),
              text_to_copy({"警告", "请选择导出目录。", "确定", ""}));
}

} // namespace
} // namespace exe_packer
