// Only a tool that exited by itself with status 0 succeeded; everything else is a failure that
// shows its standard error, decoded and with LF line ends.
#include "packaging/outcome.h"

#include <gtest/gtest.h>
#include <ostream>

namespace exe_packer {

// Readable failures: the message as text, not the object's bytes.
void PrintTo(const box& shown, std::ostream* os) {
    *os << "{kind " << static_cast<int>(shown.kind) << ", \"" << shown.title << "\", \""
        << shown.message << "\"}";
}

namespace {

struct outcome_case {
    const char* name;
    run_result result;
    box expected;
};

void PrintTo(const outcome_case& c, std::ostream* os) {
    *os << c.name;
}

class judgement : public ::testing::TestWithParam<outcome_case> {};

TEST_P(judgement, gives_the_right_box) {
    EXPECT_EQ(judge_outcome(GetParam().result), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    cases, judgement,
    ::testing::Values(
        outcome_case{"status_0", {true, 0, ""}, {box_kind::information, "成功", "打包成功！"}},
        outcome_case{"status_0_with_warnings_drops_them",
                     {true, 0, "WARNING: x\r\n"},
                     {box_kind::information, "成功", "打包成功！"}},
        outcome_case{"status_1",
                     {true, 1, "bad\r\nworse\r"},
                     {box_kind::error, "错误", "打包失败！\nbad\nworse\n"}},
        outcome_case{
            "negative_status", {true, -1, "x"}, {box_kind::error, "错误", "打包失败！\nx"}},
        outcome_case{"killed_with_status_0_is_no_success",
                     {false, 0, "partial"},
                     {box_kind::error, "错误", "打包失败！\npartial"}},
        outcome_case{"empty_report", {true, 2, ""}, {box_kind::error, "错误", "打包失败！\n"}},
        outcome_case{"invalid_bytes_and_nul_become_replacements",
                     {true, 1,
                      std::string("a\xFF"
                                  "b\0c",
                                  5)},
                     {box_kind::error, "错误",
                      "打包失败！\na\xEF\xBF\xBD"
                      "b\xEF\xBF\xBD"
                      "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(unexpected_error, carries_the_description_after_a_line_feed) {
    EXPECT_EQ(unexpected_error_box("Permission denied"),
              (box{box_kind::error, "错误", "发生错误：\nPermission denied"}));
    EXPECT_EQ(
        unexpected_error_box("The system cannot find the file specified.\r\n"),
        (box{box_kind::error, "错误", "发生错误：\nThe system cannot find the file specified.\n"}));
}

} // namespace
} // namespace exe_packer
