// The whole packing flow, turn by turn and against a scripted host: which checks stop a run, what
// reaches the tool, which single box follows, and that the fields are never written.
#include "packaging/result_location.h"
#include "packaging/start_packing.h"
#include "packaging/utf8_path.h"
#include "scripted_host.h"

#ifdef _WIN32
#include "windows_test_environment.h"
#else
#include "posix_test_environment.h"
#endif

#include <exception>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace exe_packer {
namespace {

using core_testing::open_request;
using core_testing::scripted_host;

// These tests work in two ways. Most of them fill a scripted host with the fields, the outcome of
// the run and the answers to its boxes, press the start button once or more, and then read what
// the host recorded: the commands run, the boxes shown and the folders opened. The conversation
// suite leaves the host out and feeds events straight to one flow object, comparing each step it
// answers with. Tests about the finished program or the tool's warnings put real files on disk
// before the press, because the flow looks there once the run has ended.
struct check_case {
    const char* name;
    packing_fields fields;
    const char* expected_message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const check_case& c, std::ostream* os) {
    *os << c.name;
}

class required_fields : public ::testing::TestWithParam<check_case> {};

TEST_P(required_fields, warn_and_run_nothing) {
    scripted_host host;
    host.fields = GetParam().fields;
    // The run is scripted to succeed even though it must not happen: if a check let the flow
    // through, the run would be recorded and a success box would follow, and both expectations
    // below would catch it.
    host.run = scripted_host::returning(run_result{});
    core_testing::press_start_button(host);
    EXPECT_TRUE(host.runs.empty());
    // An ASSERT rather than an EXPECT, because the lines below index the vector: with no box
    // shown, the test has to end here. The same guard stands before the other indexed lookups.
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, box_kind::warning);
    EXPECT_EQ(host.boxes[0].title, "警告");
    EXPECT_EQ(host.boxes[0].message, GetParam().expected_message);
}

// Rows with several fields missing pin the order of the checks: with all three empty the message
// is about the script, and the directory is named only when a script is given. An empty icon never
// causes a warning. The bytes in the tab row are U+3000 and U+00A0, so blank means more than ASCII
// spaces. The lambda turns the row's name into the test's name, which must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    checks_in_order, required_fields,
    ::testing::Values(
        check_case{"all_empty", {"", "", ""}, "请选择一个 .py 文件。"},
        check_case{"script_missing_rest_given", {"", "a.ico", "out"}, "请选择一个 .py 文件。"},
        check_case{"directory_missing", {"a.py", "", ""}, "请选择导出目录。"},
        check_case{"directory_missing_icon_given", {"a.py", "a.ico", ""}, "请选择导出目录。"},
        // A field of only whitespace is an empty one.
        check_case{"script_only_spaces", {"   ", "a.ico", "out"}, "请选择一个 .py 文件。"},
        check_case{"script_tabs_and_ideographic_spaces",
                   {"\t\xE3\x80\x80 \xC2\xA0", "", "out"},
                   "请选择一个 .py 文件。"},
        check_case{"all_blank", {" ", " ", " "}, "请选择一个 .py 文件。"},
        check_case{"directory_only_spaces", {"a.py", "", "  "}, "请选择导出目录。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a field of nothing but whitespace counts as empty: spaces around a path are the path's.
TEST(start_packing, spaces_around_a_path_pass_unchanged_and_a_blank_icon_is_none) {
    scripted_host host;
    // The icon of two spaces must leave out --icon altogether, while the spaces in the other two
    // fields must arrive in the arguments as typed.
    host.fields = {" a.py", "  ", "out  "};
    host.run = scripted_host::returning(run_result{});
    core_testing::press_start_button(host);
    ASSERT_EQ(host.runs.size(), 1U);
    EXPECT_EQ(host.runs[0], (std::vector<std::string>{"pyinstaller", "--onefile", "--noconsole",
                                                      "--distpath", "out  ", " a.py"}));
    // The same host is pressed again and its record of runs grows, so the second command is found
    // at index 1. This time the icon has a name between its spaces and is passed on with them.
    host.fields = {"a.py ", " i.ico ", " out"};
    core_testing::press_start_button(host);
    ASSERT_EQ(host.runs.size(), 2U);
    EXPECT_EQ(host.runs[1],
              (std::vector<std::string>{"pyinstaller", "--onefile", "--noconsole", "--distpath",
                                        " out", "a.py ", "--icon", " i.ico "}));
}

TEST(start_packing, reads_the_fields_once_and_shows_exactly_one_box) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    // The exit code decides, not the wording: the report speaks of a warning, but the code is 0
    // and no line names a warnings file, so the plain success box is due.
    host.run = scripted_host::returning(run_result{true, 0, "WARNING: lib not found\r\n"});
    core_testing::press_start_button(host);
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
    // The 2000 lines come to nearly 19,000 characters, enough to expose a limit on the length or
    // number of lines. They end in CR LF here and in LF alone in the expected text, so the change
    // of line ends is checked over the whole report too.
    std::string report;
    for (int line = 0; line < 2000; ++line) {
        report += "line " + std::to_string(line) + "\r\n";
    }
    host.run = scripted_host::returning(run_result{true, 1, report});
    core_testing::press_start_button(host);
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
    // The length has to be given: built from the bare literal, the string would end at its first
    // byte, a NUL, and be empty. The 21 bytes are 4 NULs, 15 letters and the CR LF. After a change
    // to the text the count must be worked out again.
    host.run = scripted_host::returning(
        run_result{true, 1, std::string("\0before\0\0after\r\nlast\0", 21)});
    core_testing::press_start_button(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    // The literal is split after each group of escapes because a hex escape takes in every hex
    // digit that follows: joined up, the first letters of "before" and "after" would be read as
    // part of the last byte.
    EXPECT_EQ(host.boxes[0].message, "打包失败！\n\xEF\xBF\xBD"
                                     "before\xEF\xBF\xBD\xEF\xBF\xBD"
                                     "after\nlast\xEF\xBF\xBD");
}

TEST(start_packing, a_tool_that_cannot_start_gives_the_error_box_naming_it) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.run = scripted_host::failing_to_start("No such file or directory");
    core_testing::press_start_button(host);
    // The attempt counts as a run although nothing started, which shows that the flow got past its
    // checks and that the box comes from the failed start.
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
    // Unlike failing_to_start above, this failure does not say that the tool could not be started,
    // so the expected message has no "pyinstaller: " before the description.
    host.run = scripted_host::failing("The filename or extension is too long.");
    core_testing::press_start_button(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].message, "发生错误：\nThe filename or extension is too long.");
}

// The flow itself, turn by turn, as a front end meets it: what each thing told it answers.
struct told_failure {
    // An exception pointer keeps the thrown object's own type, which the flow needs: a
    // tool_start_failure gets the tool's name in its message, a plain runtime_error does not.
    std::exception_ptr failure;
};
using told = std::variant<packing_fields, run_result, box_answer, told_failure>;

// One exchange with the flow: the event it is told and the step it must answer with.
struct turn {
    told event;
    std::optional<packing_step> answer; // none: the failure is handed back to the front end
};

// The turns are played in order on a single flow, so what a turn expects depends on those before
// it. A turn cannot be moved or dropped without checking the rest again.
struct conversation_case {
    const char* name;
    std::vector<turn> turns;
};

void PrintTo(const conversation_case& c, std::ostream* os) {
    *os << c.name;
}

// Makes the pointer without a throw and catch. The description comes back as the text of the error
// box, and the type is the one the test expects when a failure is handed back.
told_failure failure_of(const char* description) {
    return {std::make_exception_ptr(std::runtime_error(description))};
}

// Picks the flow's method by the kind of event. The last line assumes that whatever is left is a
// failure: a new alternative in the variant without its own branch here would throw
// std::bad_variant_access.
packing_step answer_to(packing_flow& flow, const told& event) {
    if (const auto* fields = std::get_if<packing_fields>(&event)) {
        return flow.start_packing(*fields);
    }
    if (const auto* result = std::get_if<run_result>(&event)) {
        return flow.run_ended(*result);
    }
    if (const auto* answer = std::get_if<box_answer>(&event)) {
        return flow.box_answered(*answer);
    }
    return flow.failed(std::get<told_failure>(event).failure);
}

const packing_fields good_fields{"a.py", "", "out"};
// The command that good_fields must lead to; the two have to be changed together. The icon there
// is empty, so --icon does not appear.
const run_tool_step good_run{
    {"pyinstaller", "--onefile", "--noconsole", "--distpath", "out", "a.py"}};
const show_box_step success{
    {box_kind::information, "成功", "打包成功！", box_buttons::ok_and_open_folder}};

// For failures told in the program's own words. The kind of text is left at its default, which is
// what sets this box apart from the failure box below.
show_box_step error_box(const char* message) {
    return {{box_kind::error, "错误", message, box_buttons::ok}};
}

// The failure box: the tool's report under its heading, for a fixed-width font.
show_box_step failure_box(const char* message) {
    return {{box_kind::error, "错误", message, box_buttons::ok, box_text::tool_report}};
}

class conversation : public ::testing::TestWithParam<conversation_case> {};

TEST_P(conversation, answers_each_turn_with_the_next_step) {
    // One flow lives through all the turns, since the meaning of an answer or a failure depends on
    // what the flow did last.
    packing_flow flow;
    const auto& turns = GetParam().turns;
    for (std::size_t index = 0; index < turns.size(); ++index) {
        SCOPED_TRACE("turn " + std::to_string(index));
        // No expected step means the flow must throw the failure back instead of answering. The
        // cast to void only drops the unused result.
        if (!turns[index].answer) {
            EXPECT_THROW(static_cast<void>(answer_to(flow, turns[index].event)),
                         std::runtime_error);
            continue;
        }
        const packing_step answer = answer_to(flow, turns[index].event);
        // Compared before the whole step because a mismatch here prints the two kinds as numbers,
        // while the line below can only report false.
        EXPECT_EQ(answer.index(), turns[index].answer->index());
        EXPECT_TRUE(answer == *turns[index].answer);
    }
}

// The default run_result{} counts as a good run. A failure while the outcome box is up leads to
// the error box, and a failure of that one is handed back. A warning box that fails is handed back
// at once, with no error box tried. Asking for the folder from a box that does not offer it just
// ends the flow. The expected folder comes from result_to_show itself, so these rows check that it
// is passed on, not how it is chosen.
INSTANTIATE_TEST_SUITE_P(
    whole, conversation,
    ::testing::Values(
        // A window closed during the run drops the flow there: nothing has been shown before
        // the run, so nothing at all is.
        conversation_case{
            "good_run_then_ok",
            {{good_fields, good_run}, {run_result{}, success}, {box_answer::ok, done_step{}}}},
        conversation_case{
            "good_run_then_the_folder",
            {{good_fields, good_run},
             {run_result{}, success},
             {box_answer::open_folder, open_folder_step{result_to_show("out", "a.py")}}}},
        conversation_case{"failed_run_offers_no_folder",
                          {{good_fields, good_run},
                           {run_result{true, 1, "bad\r\n"}, failure_box("打包失败！\nbad\n")},
                           {box_answer::open_folder, done_step{}}}},
        conversation_case{"tool_not_started",
                          {{good_fields, good_run},
                           {told_failure{std::make_exception_ptr(tool_start_failure("gone", 2))},
                            error_box("发生错误：\npyinstaller: gone")},
                           {box_answer::ok, done_step{}}}},
        conversation_case{"outcome_box_fails_then_error_box_fails",
                          {{good_fields, good_run},
                           {run_result{}, success},
                           {failure_of("box failed"), error_box("发生错误：\nbox failed")},
                           {failure_of("again"), std::nullopt}}},
        conversation_case{
            "opening_fails",
            {{good_fields, good_run},
             {run_result{}, success},
             {box_answer::open_folder, open_folder_step{result_to_show("out", "a.py")}},
             {failure_of("no file manager"), error_box("发生错误：\nno file manager")},
             {box_answer::ok, done_step{}}}},
        conversation_case{"warning_box_fails",
                          {{packing_fields{"", "", "out"},
                            show_box_step{{box_kind::warning, "警告", "请选择一个 .py 文件。"}}},
                           {failure_of("box failed"), std::nullopt}}},
        // Each press begins afresh, whatever the last one ended in.
        conversation_case{"two_presses",
                          {{good_fields, good_run},
                           {run_result{}, success},
                           {box_answer::ok, done_step{}},
                           {packing_fields{"a.py", "", ""},
                            show_box_step{{box_kind::warning, "警告", "请选择导出目录。"}}},
                           {box_answer::open_folder, done_step{}},
                           {good_fields, good_run}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(start_packing, a_result_box_that_fails_gives_the_error_box) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.run = scripted_host::returning(run_result{});
    // Only the first box fails. It is not recorded, so the single box found below is the error box
    // that followed it, at index 0.
    host.failing_boxes = 1;
    core_testing::press_start_button(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].message, "发生错误：\nbox failed");
}

TEST(start_packing, an_error_box_that_fails_too_reaches_the_caller) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.run = scripted_host::returning(run_result{});
    // Now the outcome box and the error box that reports it both fail. Nothing is left to show the
    // failure in, so it must leave the call as an exception.
    host.failing_boxes = 2;
    EXPECT_THROW(core_testing::press_start_button(host), std::runtime_error);
}

TEST(start_packing, a_failure_without_description_still_explains_itself) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    // An int is not a std::exception and has no description to ask for, so the flow must catch any
    // type and fall back on a fixed text.
    host.run = [](const std::vector<std::string>&) -> run_result { throw 42; };
    core_testing::press_start_button(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].message, "发生错误：\n未知错误");
}

// After a success, 打开所在文件夹 opens the new program's folder with the program selected,
// where the tool put it; when it is not there, the output directory itself.
TEST(start_packing, a_success_offers_to_open_the_folder_and_opens_it_only_when_asked) {
    const core_testing::scratch_directory scratch;
    const std::string output_dir = utf8_from_path(scratch.path() / u8"导出 目录");
    std::filesystem::create_directory(path_from_utf8(output_dir));
    // The program's name is the script's file name without its directory and .py, plus the
    // platform's suffix: 脚本/我的 程序.py gives 我的 程序 and the suffix, inside the output directory. The
    // space and the Chinese characters take both paths through the UTF-8 conversions.
    const std::string program =
        utf8_from_path(path_from_utf8(output_dir) /
                       path_from_utf8(std::string("我的 程序") + std::string(program_suffix)));
    struct open_case {
        const char* name;
        bool program_made;
        box_answer answer;
        // The flag in each request says whether the path is to be selected in its folder (true,
        // the program) or opened itself (false, the output directory). An empty list means nothing
        // may be opened.
        std::vector<open_request> expected;
    };
    for (const auto& [name, program_made, answer, expected] : {
             open_case{"asked, program there", true, box_answer::open_folder, {{program, true}}},
             open_case{"asked, no program", false, box_answer::open_folder, {{output_dir, false}}},
             open_case{"not asked", true, box_answer::ok, {}},
         }) {
        SCOPED_TRACE(name);
        // The directory is shared by the rounds, so the program made in the first would still be
        // there in the second, which needs it gone. Removing a file that does not exist is no
        // error.
        std::filesystem::remove(path_from_utf8(program));
        if (program_made) {
            // The unnamed stream closes at the end of the statement, so the file is complete
            // before the press. The scripted run builds nothing; this file stands for its result.
            std::ofstream(path_from_utf8(program)) << "program";
        }
        scripted_host host;
        host.fields = {"脚本/我的 程序.py", "", output_dir};
        host.run = scripted_host::returning(run_result{true, 0, "INFO: Building EXE\n"});
        host.answers = {answer};
        core_testing::press_start_button(host);
        ASSERT_EQ(host.boxes.size(), 1U);
        EXPECT_EQ(host.boxes[0].kind, box_kind::information);
        EXPECT_EQ(host.boxes[0].message, "打包成功！");
        EXPECT_EQ(host.boxes[0].buttons, box_buttons::ok_and_open_folder);
        EXPECT_EQ(host.opened, expected);
    }
}

TEST(start_packing, a_failure_to_open_the_folder_gives_the_error_box_with_its_description) {
    scripted_host host;
    host.fields = {"a.py", "", "out"};
    host.run = scripted_host::returning(run_result{});
    host.answers = {box_answer::open_folder};
    host.open_failure = "没有那个文件或目录";
    core_testing::press_start_button(host);
    // The attempt to open is recorded even though it fails. Two boxes follow from the one press:
    // the success box that was answered, then the error box.
    ASSERT_EQ(host.opened.size(), 1U);
    ASSERT_EQ(host.boxes.size(), 2U);
    EXPECT_EQ(host.boxes[1].kind, box_kind::error);
    EXPECT_EQ(host.boxes[1].title, "错误");
    EXPECT_EQ(host.boxes[1].message, "发生错误：\n没有那个文件或目录");
    EXPECT_EQ(host.boxes[1].buttons, box_buttons::ok);
}

// Nothing can open the folder: the box names the folder the file manager was to open, the one
// that holds the new program when it is there.
TEST(start_packing, no_file_manager_gives_a_box_that_names_the_folder) {
    // The spaces, brackets, comma and Chinese characters in the name must come through to the
    // message unchanged.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      path_from_utf8("exe_packer_no_file_manager 导出 (最终), v2");
    std::filesystem::create_directories(dir);
    const std::string output_dir = utf8_from_path(dir);
    for (const bool program_made : {true, false}) {
        SCOPED_TRACE(program_made ? "program there" : "no program");
        const std::filesystem::path program =
            dir / path_from_utf8(std::string("a") + std::string(program_suffix));
        std::filesystem::remove(program);
        if (program_made) {
            std::ofstream(program) << "program";
        }
        scripted_host host;
        host.fields = {"a.py", "", output_dir};
        host.answers = {box_answer::open_folder};
        host.open_failure = "The name org.freedesktop.FileManager1 was not provided";
        // With this set, the message is built from the folder and the description given above must
        // not appear in it.
        host.no_file_manager = true;
        press_start_button(host);
        ASSERT_EQ(host.opened.size(), 1U);
        ASSERT_EQ(host.boxes.size(), 2U);
        // The expected text is the same in both rounds: with the program there, the box still
        // names the folder that holds it, not the program's own path.
        EXPECT_EQ(host.boxes[1],
                  (box{box_kind::error, "错误",
                       "发生错误：\n没有找到能打开文件夹的文件管理器：" + output_dir}));
    }
    std::filesystem::remove_all(dir);
}

// A failure's box carries the tool's report for the front end to set in a fixed-width font;
// no other box does.
TEST(start_packing, only_a_failure_is_shown_as_the_tools_report) {
    // The middle row has exit code 0 and still counts as a failure, because its first member is
    // false: both have to be right for a good run. In the first row the caret points at a column
    // of the line above, which only lines up in a fixed-width font.
    for (const auto& [result, expected] : {
             std::pair{run_result{true, 1, "  x = '中文' +\n            ^\n"},
                       box_text::tool_report},
             std::pair{run_result{false, 0, "killed"}, box_text::tool_report},
             std::pair{run_result{true, 0, "WARNING: x\n"}, box_text::own_words},
         }) {
        scripted_host host;
        host.fields = {"a.py", "", "out"};
        host.run = scripted_host::returning(result);
        press_start_button(host);
        ASSERT_EQ(host.boxes.size(), 1U);
        EXPECT_EQ(host.boxes[0].text, expected);
    }
    // A tool that is missing has produced no report, so its box, though also an error, is in the
    // program's own words.
    scripted_host missing;
    missing.fields = {"a.py", "", "out"};
    missing.run =
        scripted_host::failing_to_start("not found", start_failure_cause::not_on_search_path);
    press_start_button(missing);
    ASSERT_EQ(missing.boxes.size(), 1U);
    EXPECT_EQ(missing.boxes[0].text, box_text::own_words);
}

// A box without the second button is never taken for one that has it.
TEST(start_packing, boxes_other_than_the_outcome_of_a_good_run_have_only_ok) {
    scripted_host failed;
    failed.fields = {"a.py", "", "out"};
    failed.run = scripted_host::returning(run_result{true, 1, "bad"});
    // The host gives an answer that this box has no button for. The flow must go by the box it
    // showed, so nothing may be opened.
    failed.answers = {box_answer::open_folder};
    core_testing::press_start_button(failed);
    ASSERT_EQ(failed.boxes.size(), 1U);
    EXPECT_EQ(failed.boxes[0].buttons, box_buttons::ok);
    EXPECT_TRUE(failed.opened.empty());

    scripted_host unchecked;
    unchecked.fields = {"a.py", "", ""};
    core_testing::press_start_button(unchecked);
    ASSERT_EQ(unchecked.boxes.size(), 1U);
    EXPECT_EQ(unchecked.boxes[0].buttons, box_buttons::ok);
}

// The message is held without the install hint, which differs between platforms and is added in
// the test to the row that needs it.
struct missing_tool_case {
    const char* name;
    start_failure_cause cause;
    const char* expected_message;
};

// Only a tool that is not on the search path gets the line on how to install it.
TEST(start_packing, the_install_hint_follows_only_a_tool_not_on_the_search_path) {
#ifdef _WIN32
    const std::string hint =
        "请先安装 PyInstaller：在命令提示符中运行 pip install pyinstaller，并确认 "
        "pyinstaller.exe 所在的文件夹在 PATH 中，然后重新启动本程序。";
#else
    const std::string hint = "请先安装 PyInstaller（例如运行 pipx install pyinstaller），并确认 "
                             "pyinstaller 在 PATH 中，然后重新启动本程序。";
#endif
    // Both rows have the same description, so the cause alone can make the difference. The first
    // text ends in a line break because the hint goes on a line of its own.
    for (const auto& [name, cause, expected] : {
             missing_tool_case{"not on the search path", start_failure_cause::not_on_search_path,
                               "发生错误：\npyinstaller: 系统找不到指定的文件。\n"},
             missing_tool_case{"found but not started", start_failure_cause::other,
                               "发生错误：\npyinstaller: 系统找不到指定的文件。"},
         }) {
        SCOPED_TRACE(name);
        scripted_host host;
        host.fields = {"a.py", "", "out"};
        host.run = scripted_host::failing_to_start("系统找不到指定的文件。", cause);
        core_testing::press_start_button(host);
        ASSERT_EQ(host.boxes.size(), 1U);
        EXPECT_EQ(host.boxes[0].kind, box_kind::error);
        EXPECT_EQ(host.boxes[0].message, cause == start_failure_cause::not_on_search_path
                                             ? expected + hint
                                             : std::string(expected));
        EXPECT_EQ(host.boxes[0].buttons, box_buttons::ok);
    }
}

// The tool's warnings file, named on its standard error, decides whether an exit 0 made a
// program that can start.
class warnings_after_success : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order they are declared, and the
    // two paths below are built from this directory. GoogleTest makes a new fixture for each test,
    // so no files carry over from one test to another.
    core_testing::scratch_directory scratch;
    std::string script = utf8_from_path(scratch.path() / u8"坏 脚本.py");
    std::string warnings_file = utf8_from_path(scratch.path() / u8"warn-坏 脚本.txt");

    // Replaces whatever the file held. Binary mode keeps line ends as written, where text mode on
    // Windows would turn each LF into CR LF.
    void write_warnings(const std::string& text) const {
        std::ofstream(path_from_utf8(warnings_file), std::ios::binary) << text;
    }

    // Presses the button once after a run with exit code 0 and returns the host for its boxes to
    // be read. The warnings file must be written, or removed, before this call, since the flow
    // reads it during the press.
    [[nodiscard]] scripted_host run_with(const std::string& standard_error) const {
        scripted_host host;
        host.fields = {script, "", utf8_from_path(scratch.path() / "out")};
        host.run = scripted_host::returning(run_result{true, 0, standard_error});
        core_testing::press_start_button(host);
        return host;
    }

    // The line that names the file stands between other lines, and its path holds a space, so the
    // flow has to find the line and take the path through to the line's end.
    [[nodiscard]] std::string report() const {
        return "123 INFO: Building Analysis\n456 INFO: Warnings written to " + warnings_file +
               "\n789 INFO: Building EXE\n";
    }
};

TEST_F(warnings_after_success, a_missing_top_level_import_of_the_script_gives_the_warning) {
    // Of the three missing modules only the last counts: pwd is imported by another module, and
    // delayed_one by the script but not at its top level. The lines of explanation before them
    // must be passed over as well.
    write_warnings("\nThis file lists modules PyInstaller was not able to find.\n"
                   "* top-level: imported at the top-level - look at these first\n\n"
                   "missing module named pwd - imported by posixpath (delayed, conditional)\n"
                   "missing module named delayed_one - imported by " +
                   script +
                   " (delayed)\n"
                   "missing module named no_such_module_xyz - imported by " +
                   script + " (top-level)\n");
    const scripted_host host = run_with(report());
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, box_kind::warning);
    EXPECT_EQ(host.boxes[0].title, "警告");
    // The message gives the script's file name without its directory, and just the one module that
    // counts.
    EXPECT_EQ(
        host.boxes[0].message,
        "打包成功，但生成的程序启动时会出错：\n找不到 坏 脚本.py 导入的模块：no_such_module_xyz");
    EXPECT_EQ(host.boxes[0].buttons, box_buttons::ok_and_open_folder);
}

TEST_F(warnings_after_success, nothing_that_counts_leaves_the_success_box) {
    struct quiet_case {
        const char* name;
        std::string standard_error;
        std::optional<std::string> warnings; // none: no file is written
    };
    const std::string other_script = utf8_from_path(scratch.path() / "other.py");
    // The first row's file holds a line that would count, but the tool's output never names the
    // file, so it must not be looked for. In the second the output names a file that does not
    // exist, which must not turn into an error. In the third one module has another importer and
    // the other is only a conditional import.
    for (const auto& [name, standard_error, warnings] : {
             quiet_case{"no warnings line", "INFO: done\n",
                        "missing module named x - imported by " + script + " (top-level)\n"},
             quiet_case{"the file is not there", report(), std::nullopt},
             quiet_case{"only other importers and kinds", report(),
                        "missing module named x - imported by " + other_script +
                            " (top-level)\nmissing module named y - imported by " + script +
                            " (conditional)\n"},
         }) {
        SCOPED_TRACE(name);
        // Without this the first round's file, with its line that counts, would still be there in
        // the round that needs no file at all.
        std::filesystem::remove(path_from_utf8(warnings_file));
        if (warnings) {
            write_warnings(*warnings);
        }
        const scripted_host host = run_with(standard_error);
        ASSERT_EQ(host.boxes.size(), 1U);
        EXPECT_EQ(host.boxes[0].kind, box_kind::information);
        EXPECT_EQ(host.boxes[0].message, "打包成功！");
    }
}

// A failed run is not read further: its report is the box.
TEST_F(warnings_after_success, a_failed_run_with_a_warnings_file_stays_a_failure) {
    // The very line that gives a warning after exit code 0. With exit code 1 it must change
    // nothing: the box is the error one and opens with the failure heading.
    write_warnings("missing module named x - imported by " + script + " (top-level)\n");
    scripted_host host;
    host.fields = {script, "", "out"};
    host.run = scripted_host::returning(run_result{true, 1, report()});
    core_testing::press_start_button(host);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, box_kind::error);
    EXPECT_TRUE(host.boxes[0].message.starts_with("打包失败！\n"));
}

} // namespace
} // namespace exe_packer
