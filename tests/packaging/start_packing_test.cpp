// The whole packing flow against a scripted host: which checks stop a run, what reaches the
// tool, which single box follows, and that the fields are never written.
#include "packaging/start_packing.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

struct shown_box {
    box_kind kind;
    std::string title;
    std::string message;
};

class scripted_host final : public packing_host {
public:
    packing_fields fields;
    std::optional<run_result> result; // empty: starting the tool fails
    std::string start_failure = "No such file or directory";
    bool start_failure_is_the_tools = true; // else some other failure of the run
    int failing_box_calls = 0;              // the first this many boxes fail to show

    std::vector<std::vector<std::string>> runs;
    std::vector<shown_box> boxes;
    int field_reads = 0;

    packing_fields read_fields() override {
        ++field_reads;
        return fields;
    }

    run_result run_tool(const std::vector<std::string>& cmd) override {
        runs.push_back(cmd);
        if (!result && start_failure_is_the_tools) {
            throw tool_start_failure(start_failure);
        }
        if (!result) {
            throw std::runtime_error(start_failure);
        }
        return *result;
    }

    void show_box(box_kind kind, std::string_view title, std::string_view message) override {
        if (failing_box_calls > 0) {
            --failing_box_calls;
            throw std::runtime_error("box failed");
        }
        boxes.push_back({kind, std::string(title), std::string(message)});
    }
};

struct check_case {
    const char* name;
    packing_fields fields;
    const char* expected_message;
};

void PrintTo(const check_case& c, std::ostream* os) {
    *os << c.name;
}

class required_fields : public ::testing::TestWithParam<check_case> {};

TEST_P(required_fields, warn_and_run_nothing) {
    scripted_host host;
    host.fields = GetParam().fields;
    host.result = run_result{};
    start_packing(host);
    EXPECT_TRUE(host.runs.empty());
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, box_kind::warning);
    EXPECT_EQ(host.boxes[0].title, "警告");
    EXPECT_EQ(host.boxes[0].message, GetParam().expected_message);
}

INSTANTIATE_TEST_SUITE_P(
    checks_in_order, required_fields,
    ::testing::Values(
        check_case{"all_empty", {"", "", ""}, "请选择一个 .py 文件。"},
        check_case{"script_missing_rest_given", {"", "a.ico", "out"}, "请选择一个 .py 文件。"},
        check_case{"directory_missing", {"a.py", "", ""}, "请选择导出目录。"},
        check_case{"directory_missing_icon_given", {"a.py", "a.ico", ""}, "请选择导出目录。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(start_packing, spaces_only_count_as_given_and_pass_unchanged) {
    scripted_host host;
    host.fields = {" ", "  ", "   "};
    host.result = run_result{};
    start_packing(host);
    ASSERT_EQ(host.runs.size(), 1U);
    EXPECT_EQ(host.runs[0], (std::vector<std::string>{"pyinstaller", "--onefile", "--noconsole",
                                                      "--distpath", "   ", " ", "--icon", "  "}));
}

TEST(start_packing, reads_the_fields_once_and_shows_exactly_one_box) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.result = run_result{true, 0, "WARNING: lib not found\r\n"};
    start_packing(host);
    EXPECT_EQ(host.field_reads, 1);
    ASSERT_EQ(host.runs.size(), 1U);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, box_kind::information);
    EXPECT_EQ(host.boxes[0].title, "成功");
    EXPECT_EQ(host.boxes[0].message, "打包成功！");
}

TEST(start_packing, failure_shows_the_whole_report) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    std::string report;
    for (int line = 0; line < 2000; ++line) {
        report += "line " + std::to_string(line) + "\r\n";
    }
    host.result = run_result{true, 1, report};
    start_packing(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, box_kind::error);
    EXPECT_EQ(host.boxes[0].title, "错误");
    std::string expected = "打包失败！\n";
    for (int line = 0; line < 2000; ++line) {
        expected += "line " + std::to_string(line) + "\n";
    }
    EXPECT_EQ(host.boxes[0].message, expected);
}

// The platforms' boxes end their text at the first NUL: the report's NUL bytes reach the box
// as U+FFFD, and what follows them is all there.
TEST(start_packing, a_report_with_nul_bytes_reaches_the_box_whole_and_without_them) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.result = run_result{true, 1, std::string("\0before\0\0after\r\nlast\0", 21)};
    start_packing(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].message, "打包失败！\n\xEF\xBF\xBD"
                                     "before\xEF\xBF\xBD\xEF\xBF\xBD"
                                     "after\nlast\xEF\xBF\xBD");
}

TEST(start_packing, a_tool_that_cannot_start_gives_the_error_box_naming_it) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    start_packing(host);
    ASSERT_EQ(host.runs.size(), 1U);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, box_kind::error);
    EXPECT_EQ(host.boxes[0].title, "错误");
    EXPECT_EQ(host.boxes[0].message, "发生错误：\npyinstaller: No such file or directory");
}

TEST(start_packing, other_failures_of_the_run_are_not_put_on_the_tool) {
    // A command line that the system would refuse, say: nothing was started.
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.start_failure = "The filename or extension is too long.";
    host.start_failure_is_the_tools = false;
    start_packing(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].message, "发生错误：\nThe filename or extension is too long.");
}

TEST(start_packing, a_run_given_up_for_a_closing_window_shows_no_box) {
    class closed_during_run final : public packing_host {
    public:
        int runs = 0;
        int boxes = 0;
        packing_fields read_fields() override { return {"a.py", "", "out"}; }
        run_result run_tool(const std::vector<std::string>&) override {
            ++runs;
            throw run_abandoned();
        }
        void show_box(box_kind, std::string_view, std::string_view) override { ++boxes; }
    } host;
    EXPECT_NO_THROW(start_packing(host));
    EXPECT_EQ(host.runs, 1);
    EXPECT_EQ(host.boxes, 0);
}

TEST(start_packing, a_result_box_that_fails_gives_the_error_box) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.result = run_result{};
    host.failing_box_calls = 1;
    start_packing(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].message, "发生错误：\nbox failed");
}

TEST(start_packing, an_error_box_that_fails_too_reaches_the_caller) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.result = run_result{};
    host.failing_box_calls = 2;
    EXPECT_THROW(start_packing(host), std::runtime_error);
}

TEST(start_packing, a_failure_without_description_still_explains_itself) {
    class throws_anything final : public packing_host {
    public:
        std::vector<std::string> messages;
        packing_fields read_fields() override { return {"a.py", "", "out"}; }
        run_result run_tool(const std::vector<std::string>&) override { throw 42; }
        void show_box(box_kind, std::string_view, std::string_view message) override {
            messages.emplace_back(message);
        }
    } host;
    start_packing(host);
    ASSERT_EQ(host.messages.size(), 1U);
    EXPECT_EQ(host.messages[0], "发生错误：\n未知错误");
}

} // namespace
} // namespace exe_packer
