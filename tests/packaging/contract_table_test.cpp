// The table of contract cases that both front ends drive their windows through, driven here
// through the core alone: each row's fields give its argument vector or its warning, and each
// row's tool, turned into the run result a POSIX or a Windows front end would hand over, gives
// its box. A row that is wrong here would fail in both front ends for no fault of theirs.
#include "contract_cases.h"
#include "contract_run.h"
#include "packaging/box_choice.h"
#include "packaging/start_packing.h"
#include "packaging/text_decoding.h"
#include "packaging/tool_end.h"
#include "scripted_host.h"
#ifdef _WIN32
#include "status_words.h"
#endif

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace exe_packer {

namespace {

using contract::crash_kind;
using contract::field_case;
using contract::holds_on;
using contract::on_windows;
using contract::tool_behaviour;
using contract::tool_case;

// The front end of a row: its fields, and the run its tool gives.
core_testing::scripted_host host_for(packing_fields fields, run_result result) {
    core_testing::scripted_host host;
    host.fields = std::move(fields);
    host.run = core_testing::scripted_host::returning(std::move(result));
    return host;
}

enum class platform { posix, windows };

int signal_of(crash_kind crash) {
    switch (crash) {
    case crash_kind::access_violation:
        return SIGSEGV;
    case crash_kind::abort:
        return SIGABRT;
    case crash_kind::killed:
    case crash_kind::none:
        break;
    }
#ifdef SIGKILL
    return SIGKILL;
#else
    return 9; // as POSIX numbers it; Windows has no such signal
#endif
}

// How a front end on each platform hands the finished run over: a crash is a signal on POSIX,
// and on Windows an exit status the system chose.
run_result run_result_for(const tool_behaviour& tool, platform on, holds_on where) {
    run_result result{true, tool.exit_status,
                      decode_tool_output(tool.standard_error, core_testing::decoder_for(where))};
    if (tool.crash == crash_kind::none) {
        return result;
    }
    if (on == platform::posix) {
        result.exited_normally = false;
        result.exit_status = signal_of(tool.crash);
        return result;
    }
    switch (tool.crash) {
    case crash_kind::access_violation:
        result.exit_status = static_cast<int>(0xC0000005U); // the exception's code
        break;
    case crash_kind::abort:
        result.exit_status = 3;
        break;
    case crash_kind::killed:
    case crash_kind::none:
        result.exit_status = 1;
        break;
    }
    result.exited_normally = !is_abnormal_exit_code(static_cast<std::uint32_t>(result.exit_status));
    return result;
}

#ifdef _WIN32
constexpr platform native = platform::windows;
#else
constexpr platform native = platform::posix;
#endif

// The box of a row as the front end on a platform shows it: the line that says how a crashed
// tool ended is worded by the platform the core is built for, so a crash is judged on that
// platform only.
void expect_rows_box(const tool_case& row, platform on, const box& shown) {
    EXPECT_EQ(shown.kind, row.expected.kind);
    EXPECT_EQ(shown.title, row.expected.title);
    EXPECT_EQ(shown.buttons, row.expected.buttons);
    EXPECT_EQ(shown.text, row.expected.text);
    if (on == platform::posix) {
        EXPECT_EQ(shown.message, row.expected.message);
        return;
    }
#ifdef _WIN32
    const bool words = testing::system_words_statuses();
#else
    const bool words = false;
#endif
    EXPECT_TRUE(contract::is_windows_message(row, shown.message, words)) << shown.message;
}

class field_row : public ::testing::TestWithParam<field_case> {};

TEST_P(field_row, gives_its_arguments_or_its_warning) {
    const field_case& row = GetParam();
    core_testing::scripted_host host = host_for(row.fields, run_result{});
    core_testing::press_start_button(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_TRUE(host.opened.empty());
    if (row.warning) {
        EXPECT_TRUE(host.runs.empty());
        EXPECT_TRUE(row.arguments.empty()) << "a row that warns runs nothing";
        EXPECT_EQ(host.boxes[0], *row.warning);
        return;
    }
    std::vector<std::string> expected{"pyinstaller"};
    expected.insert(expected.end(), row.arguments.begin(), row.arguments.end());
    ASSERT_EQ(host.runs.size(), 1U);
    EXPECT_EQ(host.runs[0], expected);
    EXPECT_EQ(host.boxes[0],
              (box{box_kind::information, "成功", "打包成功！", box_buttons::ok_and_open_folder}));
}

INSTANTIATE_TEST_SUITE_P(contract, field_row, ::testing::ValuesIn(contract::field_cases()),
                         [](const auto& info) { return core_testing::test_name(info.param.name); });

class tool_row : public ::testing::TestWithParam<tool_case> {};

TEST_P(tool_row, gives_its_box_on_every_platform) {
    const tool_case& row = GetParam();
    for (const platform on : {platform::posix, platform::windows}) {
        if (on != native && row.tool.crash != crash_kind::none) {
            continue;
        }
        SCOPED_TRACE(on == platform::posix ? "POSIX" : "Windows");
        core_testing::scripted_host host =
            host_for(contract::tool_case_fields(), run_result_for(row.tool, on, row.where));
        core_testing::press_start_button(host);
        ASSERT_EQ(host.runs.size(), 1U);
        ASSERT_EQ(host.boxes.size(), 1U);
        expect_rows_box(row, on, host.boxes[0]);
        EXPECT_TRUE(host.opened.empty());
    }
}

TEST_P(tool_row, says_which_box_its_text_takes) {
    const tool_case& row = GetParam();
    EXPECT_EQ(box_for_text(row.expected.message),
              row.scrolls ? box_choice::scrolling_box : box_choice::measure_first);
    EXPECT_EQ(row.expected.message.find('\0'), std::string::npos);
}

// A row whose tool writes a warnings file needs the file itself: the stand-in writes it, in the
// suite that runs the stand-in behind the core (contract_stand_in_posix_test.cpp) and in the
// front ends' own.
std::vector<tool_case> rows_without_warnings_files() {
    std::vector<tool_case> rows;
    std::copy_if(contract::tool_cases().begin(), contract::tool_cases().end(),
                 std::back_inserter(rows), [](const tool_case& row) { return !row.tool.warnings; });
    return rows;
}

INSTANTIATE_TEST_SUITE_P(contract, tool_row, ::testing::ValuesIn(rows_without_warnings_files()),
                         [](const auto& info) { return core_testing::test_name(info.param.name); });

// The line on how the tool ended is worded by Windows: these rows are run where it is.
#ifdef _WIN32
std::vector<tool_case> rows_where_windows_adds_words() {
    std::vector<tool_case> rows;
    std::copy_if(
        contract::tool_cases().begin(), contract::tool_cases().end(), std::back_inserter(rows),
        [](const tool_case& row) { return row.windows == on_windows::box_then_system_words; });
    return rows;
}

class crash_row_on_windows : public ::testing::TestWithParam<tool_case> {};

// Where Windows adds its own words after a crashed tool's report, the box still begins with the
// row's message.
TEST_P(crash_row_on_windows, keeps_the_rows_message_first) {
    const tool_case& row = GetParam();
    tool_behaviour told = row.tool;
    told.standard_error += "wine: Unhandled page fault on read access to 0000000000000000\n";
    core_testing::scripted_host host =
        host_for(contract::tool_case_fields(), run_result_for(told, platform::windows, row.where));
    core_testing::press_start_button(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, row.expected.kind);
    EXPECT_EQ(host.boxes[0].title, row.expected.title);
    expect_rows_box(row, platform::windows, host.boxes[0]);
}

INSTANTIATE_TEST_SUITE_P(contract, crash_row_on_windows,
                         ::testing::ValuesIn(rows_where_windows_adds_words()),
                         [](const auto& info) { return core_testing::test_name(info.param.name); });
#endif

TEST(stand_in_settings, name_only_what_the_stand_in_reads) {
    for (const tool_case& row : contract::tool_cases()) {
        SCOPED_TRACE(row.name);
        for (const auto& setting :
             contract::stand_in_settings(row.tool, contract::stand_in_files_in("/tmp/"))) {
            EXPECT_NE(std::find(contract::stand_in_variables.begin(),
                                contract::stand_in_variables.end(), setting.name),
                      contract::stand_in_variables.end())
                << setting.name;
        }
    }
}

} // namespace
} // namespace exe_packer
