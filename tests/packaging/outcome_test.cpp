// Only a tool that exited by itself with status 0 succeeded; everything else is a failure that
// shows its standard error, decoded and with LF line ends.
#include "box_printer.h"
#include "packaging/outcome.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer {

namespace {

// Run results and the parts of errors go in, and the boxes that come back are compared, mostly as
// whole values, with boxes written out here. Tables run as parameterized tests have a PrintTo and
// a name generator; tables looped over inside one test put the case's name in a trace instead. The
// last tests go the other way and cut a finished message at its first line feed into heading and
// body, in three character widths. No test depends on another having run.
struct outcome_case {
    const char* name;
    run_result result;
    box expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// outcome_case. It makes a failed case print its name rather than a dump of its bytes.
void PrintTo(const outcome_case& c, std::ostream* os) {
    *os << c.name;
}

class judgement : public ::testing::TestWithParam<outcome_case> {};

TEST_P(judgement, gives_the_right_box) {
    EXPECT_EQ(judge_outcome(GetParam().result), GetParam().expected);
    // The same when the run's report is taken over, whether it shows as it is or not.
    run_result taken = GetParam().result;
    // GetParam() returns a const reference, so the copy is what makes a real move possible.
    // missing_imports{} lists no modules, which leaves the success box as it is. taken is not read
    // after the move.
    EXPECT_EQ(judge_outcome(std::move(taken), missing_imports{}), GetParam().expected);
}

// The names become parts of test names, so they keep to letters, digits and underscores and must
// differ. In status_1 a CR LF pair and a lone CR each become one LF. The case with invalid bytes
// passes the length 5 (a, FF, b, NUL, c), because a plain literal would end at the NUL, and it
// splits the literal because b would otherwise be read as a further hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    cases, judgement,
    ::testing::Values(outcome_case{"status_0",
                                   {true, 0, ""},
                                   {box_kind::information, "成功", "打包成功！",
                                    box_buttons::ok_and_open_folder}},
                      outcome_case{"status_0_with_warnings_drops_them",
                                   {true, 0, "WARNING: x\r\n"},
                                   {box_kind::information, "成功", "打包成功！",
                                    box_buttons::ok_and_open_folder}},
                      outcome_case{"status_1",
                                   {true, 1, "bad\r\nworse\r"},
                                   {box_kind::error, "错误", "打包失败！\nbad\nworse\n",
                                    box_buttons::ok, box_text::tool_report}},
                      outcome_case{"negative_status",
                                   {true, -1, "x"},
                                   {box_kind::error, "错误", "打包失败！\nx", box_buttons::ok,
                                    box_text::tool_report}},
                      outcome_case{"empty_report",
                                   {true, 2, ""},
                                   {box_kind::error, "错误", "打包失败！\n", box_buttons::ok,
                                    box_text::tool_report}},
                      outcome_case{"invalid_bytes_and_nul_become_replacements",
                                   {true, 1,
                                    std::string("a\xFF"
                                                "b\0c",
                                                5)},
                                   {box_kind::error, "错误",
                                    "打包失败！\na\xEF\xBF\xBD"
                                    "b\xEF\xBF\xBD"
                                    "c",
                                    box_buttons::ok, box_text::tool_report}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every box is made by make_box: whatever its parts hold, it reaches a front end as valid UTF-8
// with LF line ends and no NUL, which would end the text of a platform's box early.
TEST(make_box, gives_no_box_a_nul) {
    using namespace std::string_literals;
    // The s suffix keeps the bytes after a NUL, which a plain literal would lose on conversion.
    // The title is cleaned like the message. At the end of the message CR LF becomes one LF, then
    // the NUL and the stray FF become one replacement character each.
    EXPECT_EQ(make_box(box_kind::error, "错\0误"s, "打包失败！\nbefore\0after\r\n\0\xFF"s),
              (box{box_kind::error, "错\xEF\xBF\xBD误",
                   "打包失败！\nbefore\xEF\xBF\xBD"
                   "after\n\xEF\xBF\xBD\xEF\xBF\xBD"}));
    // Text that is already valid passes through unchanged, and the expected box leaves the buttons
    // at their default.
    EXPECT_EQ(make_box(box_kind::warning, "警告", "请选择导出目录。"),
              (box{box_kind::warning, "警告", "请选择导出目录。"}));
    // The cleaning applies to the description as well, after the fixed first line has been put
    // before it.
    EXPECT_EQ(unexpected_error_box("a\0b"s), (box{box_kind::error, "错误",
                                                  "发生错误：\na\xEF\xBF\xBD"
                                                  "b"}));
    // Of two parts, the heading and the detail.
    EXPECT_EQ(make_box(box_kind::error, "错误", "打包失败！", "a\0\r\nb\xE4\xB8"s),
              (box{box_kind::error, "错误", "打包失败！\na\xEF\xBF\xBD\nb\xEF\xBF\xBD"}));
    // A description of one NUL is not empty, so it shows as a replacement character and does not
    // fall back to 未知错误.
    EXPECT_EQ(failed_start_box("pyinstaller", "\0"s),
              (box{box_kind::error, "错误", "发生错误：\npyinstaller: \xEF\xBF\xBD"}));
}

TEST(unexpected_error, carries_the_description_after_a_line_feed) {
    EXPECT_EQ(unexpected_error_box("Permission denied"),
              (box{box_kind::error, "错误", "发生错误：\nPermission denied"}));
    // The line end that closes a Windows system message is turned into LF but not trimmed, so the
    // box's message ends with it.
    EXPECT_EQ(
        unexpected_error_box("The system cannot find the file specified.\r\n"),
        (box{box_kind::error, "错误", "发生错误：\nThe system cannot find the file specified.\n"}));
}

TEST(failed_start, names_the_tool_before_the_description) {
    EXPECT_EQ(failed_start_box("pyinstaller", "系统找不到指定的文件。"),
              (box{box_kind::error, "错误", "发生错误：\npyinstaller: 系统找不到指定的文件。"}));
    // With an empty description the tool's name and the colon stay, and 未知错误 fills the place after
    // them.
    EXPECT_EQ(failed_start_box("pyinstaller", ""),
              (box{box_kind::error, "错误", "发生错误：\npyinstaller: 未知错误"}));
}

// Where nothing can open the folder, the box says so and names it, as it was given, for the user
// to copy; any other failure keeps the system's words.
TEST(open_failure, names_the_folder_when_nothing_can_open_it) {
    // For no_file_manager the system's description is left out. The path's spaces, parentheses and
    // comma appear without quotes or escapes, so that it can be copied as it stands.
    EXPECT_EQ(open_failure_box("/home/用户/导出 (最终), v2", open_failure_cause::no_file_manager,
                               "The name org.freedesktop.FileManager1 was not provided"),
              (box{box_kind::error, "错误",
                   "发生错误：\n没有找到能打开文件夹的文件管理器：/home/用户/导出 (最终), v2"}));
    // For any other cause it is the folder that is left out, and the description follows the fixed
    // first line.
    EXPECT_EQ(open_failure_box("C:\\导出", open_failure_cause::other, "拒绝访问。"),
              (box{box_kind::error, "错误", "发生错误：\n拒绝访问。"}));
    EXPECT_EQ(open_failure_box("/out", open_failure_cause::other, ""),
              (box{box_kind::error, "错误", "发生错误：\n未知错误"}));
}

TEST(missing_tool, adds_the_line_on_how_to_install_it) {
#ifdef _WIN32
    // The hint depends on the platform the test is compiled for and has to match the text of
    // missing_tool_box character by character, so a change of wording there needs the same change
    // here.
    const std::string hint =
        "请先安装 PyInstaller：在命令提示符中运行 pip install pyinstaller，并确认 "
        "pyinstaller.exe 所在的文件夹在 PATH 中，然后重新启动本程序。";
#else
    const std::string hint = "请先安装 PyInstaller（例如运行 pipx install pyinstaller），并确认 "
                             "pyinstaller 在 PATH 中，然后重新启动本程序。";
#endif
    // The message is that of a failed start, then one LF, then the hint, with no line end after
    // it.
    EXPECT_EQ(
        missing_tool_box("pyinstaller", "没有那个文件或目录"),
        (box{box_kind::error, "错误", "发生错误：\npyinstaller: 没有那个文件或目录\n" + hint}));
}

// Gives m1 up to m followed by count, in that order; a count of 0 gives an empty list. The
// expected lines below rely on the numbering starting at 1.
std::vector<std::string> modules_named(std::size_t count) {
    std::vector<std::string> modules;
    for (std::size_t index = 1; index <= count; ++index) {
        std::string name = "m";
        name.append(std::to_string(index));
        modules.push_back(std::move(name));
    }
    return modules;
}

// expected_second_line is what follows the first LF of the message; the first line is the same for
// every case and is added in the loop.
struct missing_case {
    const char* name;
    missing_imports missing;
    const char* expected_second_line;
};

// Ten names at most, then the count of all of them.
TEST(missing_imports, warn_that_the_program_fails_at_its_start) {
    // Ten modules are listed in full with no count. With eleven, m11 is left out and the line ends
    // in 等 11 个, which is the total and not the one left over. A bad byte in the script's name is
    // replaced as in any other box.
    for (const auto& [name, missing, second_line] : {
             missing_case{"one",
                          {"坏.py", {"no_such_module_xyz"}},
                          "找不到 坏.py 导入的模块：no_such_module_xyz"},
             missing_case{"ten",
                          {"a b.pyw", modules_named(10)},
                          "找不到 a b.pyw 导入的模块：m1、m2、m3、m4、m5、m6、m7、m8、m9、m10"},
             missing_case{
                 "eleven",
                 {"a.py", modules_named(11)},
                 "找不到 a.py 导入的模块：m1、m2、m3、m4、m5、m6、m7、m8、m9、m10 等 11 个"},
             missing_case{
                 "a bad byte", {"a\xFF.py", {"x"}}, "找不到 a\xEF\xBF\xBD.py 导入的模块：x"},
         }) {
        // The cases share one test, so this trace is what tells which of them a failure belongs
        // to.
        SCOPED_TRACE(name);
        // The program was built, so the warning still offers to open its folder, as the success
        // box does.
        const box expected{box_kind::warning, "警告",
                           std::string("打包成功，但生成的程序启动时会出错：\n") + second_line,
                           box_buttons::ok_and_open_folder};
        EXPECT_EQ(missing_imports_box(missing), expected);
        // The report "x" does not show up: on success the missing imports alone decide the box.
        EXPECT_EQ(judge_outcome({true, 0, "x"}, missing), expected);
        // Not on a failure: the report is what the user needs then.
        EXPECT_EQ(judge_outcome({true, 1, "x"}, missing).kind, box_kind::error);
        // Status 0 does not count when the tool did not exit by itself.
        EXPECT_EQ(judge_outcome({false, 0, "x"}, missing).kind, box_kind::error);
    }
    // A script's name without any module is no reason to warn.
    EXPECT_EQ(judge_outcome({true, 0, ""}, {"a.py", {}}).kind, box_kind::information);
}

// named tells whether the note is expected for this standard error.
struct icon_case {
    const char* name;
    std::string standard_error;
    bool named;
};

// The tool's line that it built the program without the icon adds a last line to the success
// and the warning box; only that line, and never to a failure, whose report says it already.
TEST(ignored_icon, is_named_in_the_success_and_the_warning_box) {
    // The note brings its own leading LF, because neither box it is added to ends with a line end.
    const std::string note = "\n提示：打包工具在此系统上不使用图标，生成的程序没有图标。";
    const std::string line = "WARNING: Ignoring icon; supported only on Windows and macOS!";
    // The tool's line counts after a number and a space or at the very start, and when LF, CR LF
    // or the end of the text follows it. More text behind it, or an X directly before WARNING,
    // rules it out.
    for (const auto& [name, standard_error, named] : {
             icon_case{"the tool's line among others",
                       "5370 INFO: Building EXE\n5568 " + line + "\n5600 INFO: done\n", true},
             icon_case{"CR LF, at the end", "INFO: a\r\n248 " + line + "\r\n", true},
             icon_case{"alone, without a line end", line, true},
             icon_case{"no such line", "5370 INFO: Building EXE\n", false},
             icon_case{"a line that goes on", "5568 " + line + " (not this)\n", false},
             icon_case{"inside another word", "5568 X" + line + "\n", false},
         }) {
        SCOPED_TRACE(name);
        const std::string tail = named ? note : "";
        EXPECT_EQ(judge_outcome({true, 0, standard_error}),
                  (box{box_kind::information, "成功", "打包成功！" + tail,
                       box_buttons::ok_and_open_folder}));
        // With both a missing import and an ignored icon, the note comes last, after the line that
        // lists the modules.
        EXPECT_EQ(judge_outcome({true, 0, standard_error}, {"坏.py", {"m"}}),
                  (box{box_kind::warning, "警告",
                       "打包成功，但生成的程序启动时会出错：\n找不到 坏.py 导入的模块：m" + tail,
                       box_buttons::ok_and_open_folder}));
        // The same standard error with status 1 gives a failure box, which must not end with the
        // note in any of the cases.
        const box failure = judge_outcome({true, 1, standard_error});
        EXPECT_EQ(failure.kind, box_kind::error);
        EXPECT_FALSE(failure.message.ends_with(note));
    }
}

// The views point at string literals, which last as long as the program, so a stored case cannot
// outlive its text.
struct heading_case {
    const char* name;
    std::string_view message;
    std::string_view heading;
    std::string_view body;
};

void PrintTo(const heading_case& c, std::ostream* os) {
    *os << c.name;
}

class heading : public ::testing::TestWithParam<heading_case> {};

TEST_P(heading, is_the_first_line) {
    // The cut is at the first LF, which goes to neither part. From "打包失败！\n\nx" the heading is
    // "打包失败！" and the body "\nx", so a blank line that opens the report is kept.
    const message_parts parts = split_heading(GetParam().message);
    EXPECT_EQ(parts.heading, GetParam().heading);
    EXPECT_EQ(parts.body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    cases, heading,
    ::testing::Values(heading_case{"failure_report", "打包失败！\nINFO: a\nERROR: b\n",
                                   "打包失败！", "INFO: a\nERROR: b\n"},
                      heading_case{"empty_report", "打包失败！\n", "打包失败！", ""},
                      heading_case{"one_line", "打包成功！", "打包成功！", ""},
                      heading_case{"report_starting_with_a_blank_line", "打包失败！\n\nx",
                                   "打包失败！", "\nx"}),
    [](const auto& info) { return std::string(info.param.name); });

// The Windows boxes split the message they already hold in wide characters, the Qt boxes the one
// they hold in UTF-16.
TEST(heading, of_a_wide_message_is_its_first_line_too) {
    const auto report = split_heading(std::wstring_view(L"打包失败！\nINFO: a\nERROR: b\n"));
    EXPECT_EQ(report.heading, L"打包失败！");
    EXPECT_EQ(report.body, L"INFO: a\nERROR: b\n");
    const auto one_line = split_heading(std::wstring_view(L"打包成功！"));
    EXPECT_EQ(one_line.heading, L"打包成功！");
    // Without an LF the whole message is the heading and the body is empty.
    EXPECT_TRUE(one_line.body.empty());

    // 𝒳 takes two UTF-16 units, a surrogate pair, and both must arrive in the body unchanged.
    const auto utf16 = split_heading(std::u16string_view(u"打包失败！\n找不到 𝒳\n"));
    EXPECT_EQ(utf16.heading, u"打包失败！");
    EXPECT_EQ(utf16.body, u"找不到 𝒳\n");
    EXPECT_EQ(split_heading(std::u16string_view(u"打包成功！")).heading, u"打包成功！");
}

} // namespace
} // namespace exe_packer
