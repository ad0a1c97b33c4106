#include "contract_cases.h"

#include <ostream>
#include <string>

namespace exe_packer::contract {
namespace {

using namespace std::string_literals;

// Buttons and text kind are left out, so they take the values that box gives them by default.
box warning(std::string message) {
    return {box_kind::warning, "警告", std::move(message)};
}

box success() {
    return {box_kind::information, "成功", "打包成功！", box_buttons::ok_and_open_folder};
}

// The line end after the heading stays when the report is empty: a silent failing tool must give
// 打包失败！ and one LF.
box failure(const std::string& report_shown) {
    return {box_kind::error, "错误", "打包失败！\n" + report_shown, box_buttons::ok,
            box_text::tool_report};
}

// 打包失败！, how the tool ended, then its report.
box failure_ended(std::string_view how, const std::string& report_shown) {
    return {box_kind::error, "错误", "打包失败！\n" + std::string(how) + "\n" + report_shown,
            box_buttons::ok, box_text::tool_report};
}

// The Windows message of a tool that an access violation ended.
std::string access_violation_on_windows(const std::string& report_shown) {
    // status_words marks the place where a colon and the system's words for the status may stand;
    // is_windows_message splits the text there.
    return "打包失败！\n打包工具异常终止（0xC0000005" + std::string(status_words) + "）。\n" +
           report_shown;
}

// The options that come before the paths, then the paths as given.
std::vector<std::string> arguments(std::string output_dir, std::string py_file,
                                   std::optional<std::string> icon_file = std::nullopt) {
    // The parameters follow the order of the command, output directory first, while the fields of
    // a case are given as script, icon, output directory. Each path is one element without added
    // quotes.
    std::vector<std::string> argv{"--onefile", "--noconsole", "--distpath", std::move(output_dir),
                                  std::move(py_file)};
    // Without an icon there is no --icon at all, rather than an --icon with an empty value.
    if (icon_file) {
        argv.emplace_back("--icon");
        argv.push_back(std::move(*icon_file));
    }
    return argv;
}

// A report as long as PyInstaller's: Chinese, markup that must stay text, CR LF and a lone CR.
struct long_report {
    // What the tool sends, with its mixed line ends.
    std::string written;
    // The same lines as the box must show them, with LF as the one line end.
    std::string shown;
};

long_report build_log() {
    long_report report;
    // Both strings grow from the same text, so they can differ in their line ends alone.
    for (int line = 1; line <= 300; ++line) {
        const std::string text = "INFO: 第 " + std::to_string(line) + " 行 <b>&amp;</b>";
        report.written += text + "\r\n";
        report.shown += text + "\n";
    }
    // The lone CR must count as a line end of its own. The last line has none, so the box must not
    // add one.
    report.written += "old mac\r"
                      "ERROR: Script file does not exist.";
    report.shown += "old mac\n"
                    "ERROR: Script file does not exist.";
    return report;
}

// One line longer than any box should grow for: 3,007 characters, 8,007 bytes.
std::string one_long_line() {
    std::string line = "ERROR: ";
    // Each round adds 6 characters in 16 bytes to the 7 of the prefix: 500 * 6 + 7 = 3,007
    // characters and 500 * 16 + 7 = 8,007 bytes.
    for (int word = 0; word < 500; ++word) {
        line += "找不到模块 ";
    }
    return line;
}

// One line of 12 MiB without a line end, as a tool that dumps a blob writes it: far more than
// a view can lay out at once, with characters of one, two and four bytes (a surrogate pair in
// UTF-16) wherever a piece of it may be cut.
std::string giant_line() {
    constexpr std::size_t size = 12UL * 1024 * 1024;
    // The pattern is 29 bytes long. As 29 shares no factor with a power of two, pieces of such a
    // size start at shifting places in it, also inside the longer characters.
    const std::string pattern = "ERROR: 找不到模块 \xF0\x9F\x98\x80 x";
    std::string line;
    // The loop passes the size by less than one pattern, so this room is enough and the string
    // never grows again.
    line.reserve(size + pattern.size());
    while (line.size() < size) {
        line += pattern;
    }
    return line;
}

// What the tool does, in words: it exits with a status, or crashes, having written a report.
tool_behaviour exits_with(int status, std::string standard_error = {}) {
    // The crash kind stays at its default; stand_in_settings passes on the exit status only while
    // that is crash_kind::none.
    tool_behaviour tool;
    tool.standard_error = std::move(standard_error);
    tool.exit_status = status;
    return tool;
}

// The exit status is not set, because stand_in_settings sends the crash in its place.
tool_behaviour crashes(crash_kind how, std::string standard_error = {}) {
    tool_behaviour tool;
    tool.standard_error = std::move(standard_error);
    tool.crash = how;
    return tool;
}

// Takes a behaviour by value and returns it changed, so that it can wrap the result of another
// builder.
tool_behaviour closing_standard_error_early(tool_behaviour tool) {
    tool.closes_standard_error_early = true;
    return tool;
}

// Only a count above 0 has an effect, since stand_in_settings sends no variable otherwise.
tool_behaviour flooding_standard_output(tool_behaviour tool, long bytes) {
    tool.standard_output_bytes = bytes;
    return tool;
}

// Set up at program start, like warnings_header below. make_tool_cases reads both, so tool_cases
// must not be called before that is done.
const std::string traceback = "Traceback (most recent call last):\n  building...\n";

// The warning that the new program fails at its start, for the tool cases' script.
box warned_of(const std::string& modules_shown) {
    // The packing itself succeeded, hence the button that opens the folder. The script's name must
    // stay the file name given in tool_case_fields.
    return {box_kind::warning, "警告",
            "打包成功，但生成的程序启动时会出错：\n找不到 hello 世界.py 导入的模块：" +
                modules_shown,
            box_buttons::ok_and_open_folder};
}

// after_path is what follows the file's path in the report. filler_bytes asks for bulk by a
// number, so a row for a huge file need not hold its text.
tool_behaviour writing_warnings(std::string contents, std::string after_path = "\n",
                                long filler_bytes = 0) {
    tool_behaviour tool = exits_with(0);
    tool.warnings = warnings_written{std::move(contents), std::move(after_path), filler_bytes};
    return tool;
}

// The path must not be empty: an empty named_path makes the two stand_in functions treat the row
// as a file to be written, here one without contents.
tool_behaviour naming_as_warnings(std::string path) {
    tool_behaviour tool = exits_with(0);
    tool.warnings = warnings_written{{}, "\n", 0, std::move(path)};
    return tool;
}

// An entry of the script's own top-level import, without its line end.
std::string entry_of(std::string_view module) {
    // {script} is plain text here, not a format field: nothing below replaces it.
    return "missing module named " + std::string(module) + " - imported by {script} (top-level)";
}

const std::string warnings_header =
    "This file lists modules PyInstaller was not able to find. This does not\n"
    "necessarily mean this module is required for running your program.\n\n";

// Whatever the tool writes into its report or its warnings file, the box shows only what can be
// seen, never what would colour, move or reorder its text.
void add_unseen_cases(std::vector<tool_case>& cases) {
    // Complete escape sequences vanish without a mark: the title up to its BEL, the colours, the
    // erasing of a line. Only the words between them stay.
    cases.push_back({"colours and a title in the report",
                     exits_with(1, "\x1b]0;pyinstaller\x07\x1b[1;31mERROR\x1b[0m: Script file "
                                   "does not exist.\r\n\x1b[2K\x1b[1Gdone\n"),
                     failure("ERROR: Script file does not exist.\ndone\n")});
    // A control outside a complete sequence becomes one U+FFFD. C2 9B is the single character
    // U+009B, so it gives one mark, and the 31m behind it stays as text. The literal is split
    // there because a hex escape would take the 3 and the 1 as further digits.
    cases.push_back({"controls in the report",
                     exits_with(1, "bell\x07 backspace\x08 c1\xC2\x9B"
                                   "31m escape\x1b\nend\n"),
                     failure("bell\uFFFD backspace\uFFFD c1\uFFFD31m escape\uFFFD\nend\n")});
    // These are replaced, not dropped, so a reader sees that something stood there. Left in place,
    // U+202E would show photo, then gnp.exe reversed: photoexe.png.
    cases.push_back({"bidirectional controls in the report",
                     exits_with(1, "ERROR: cannot open photo\u202Egnp.exe\nisolate "
                                   "\u2067x\u2069 \u202Aembedded\u202C\n"),
                     failure("ERROR: cannot open photo\uFFFDgnp.exe\nisolate \uFFFDx\uFFFD "
                             "\uFFFDembedded\uFFFD\n")});
    // Names follow the same rules as the report: the colour sequences around red vanish, while
    // U+202E and the BEL become marks.
    cases.push_back(
        {"module names that would reorder or colour the warning box",
         writing_warnings(warnings_header + entry_of("evil\u202Eyxz") + "\n" +
                          entry_of("\x1b[31mred\x1b[0m") + "\n" + entry_of("bell\x07") + "\n"),
         warned_of("evil\uFFFDyxz、red、bell\uFFFD")});
}

// The warnings file as the tool may write it: of any size, with any line ends, named with
// blanks after its path; and what the file may be instead.
void add_warnings_cases(std::vector<tool_case>& cases) {
    const std::string entry = entry_of("no_such_module_xyz");
    const box warned = warned_of("no_such_module_xyz");
    cases.push_back({"a warnings file with LF line ends",
                     writing_warnings(warnings_header + entry + "\n"), warned});
    // The pwd entry is a delayed import of another module, so it must stay out of the box. The
    // file also starts with an empty line.
    cases.push_back({"a warnings file with lone CR line ends",
                     writing_warnings("\rThis file lists modules PyInstaller was not able to "
                                      "find.\r\rmissing module named pwd - imported by posixpath "
                                      "(delayed)\r" +
                                      entry + "\r"),
                     warned});
    cases.push_back({"a warnings file with CR LF line ends",
                     writing_warnings("\r\nThis file lists modules.\r\n\r\n" + entry + "\r\n"),
                     warned});
    // The two spaces, the tab and the CR are not part of the path; a reader that kept them would
    // look for a file that does not exist.
    cases.push_back({"blanks after the path of the warnings file",
                     writing_warnings(warnings_header + entry + "\n", "  \t\r\nINFO: done\r\n"),
                     warned});
    cases.push_back({"the line naming the warnings file ends in a lone CR",
                     writing_warnings(warnings_header + entry + "\n", "\rINFO: done\r"), warned});
    // 65 MiB of filler puts the size past 64 MiB, and the entry must still be found.
    cases.push_back({"a warnings file over 64 MiB, its entry first",
                     writing_warnings(entry + "\n", "\n", 65L * 1024 * 1024), warned});
    std::string many;
    std::string many_shown;
    // Names run from m1 to m3000, but only the first ten are shown, followed by the full count:
    // m1、m2 and so on to m10 等 3000 个.
    for (int module = 1; module <= 3000; ++module) {
        const std::string name = std::string("m").append(std::to_string(module));
        many += entry_of(name) + "\n";
        // The separator goes before names 2 to 10, so none leads or trails the list.
        if (module > 1 && module <= 10) {
            many_shown += "、";
        }
        if (module <= 10) {
            many_shown += name;
        }
    }
    cases.push_back(
        {"3000 missing modules", writing_warnings(many), warned_of(many_shown + " 等 3000 个")});
    // The length is given because a string built from the pointer alone would end at the first NUL
    // and be empty.
    cases.push_back({"NUL bytes in the warnings file",
                     writing_warnings(std::string("\0\0\n\0", 4) + "\n" + entry + "\n"), warned});
    tool_behaviour named_twice = writing_warnings(warnings_header + entry + "\n");
    named_twice.standard_error = "INFO: Warnings written to /nowhere/warn-old.txt\n";
    cases.push_back({"two lines name a warnings file: the last one counts", named_twice, warned});
    // A path that is no regular file must leave the plain success box, without a warning or an
    // error.
    cases.push_back({"a warnings file that is a directory", naming_as_warnings("."), success()});
    // Reading /dev/zero never comes to an end, so a reader that waits for the end of the file
    // would hang here.
    cases.push_back(
        {"a warnings file that is a device", naming_as_warnings("/dev/zero"), success()});
}

std::vector<tool_case> make_tool_cases() {
    const long_report log = build_log();
    const std::string long_line = one_long_line();
    std::vector<tool_case> cases;
    cases.push_back({"exit status 0", exits_with(0), success()});
    cases.push_back({"exit status 0 with warnings on standard error",
                     exits_with(0, "WARNING: lib not found\r\nWARNING: hidden import\n"),
                     success()});
    // 8 MiB is far more than a pipe holds: if standard output were a pipe that nobody reads, the
    // tool would block before its exit. The box shows standard error only.
    cases.push_back(
        {"standard output flooded, then a failing exit",
         flooding_standard_output(exits_with(1, "only this is shown\n"), 8L * 1024 * 1024),
         failure("only this is shown\n")});
    // CR LF counts as one line end and a lone CR as one too, so two\rthree becomes two lines and
    // no empty line appears.
    cases.push_back({"nonzero exit with CR LF and lone CR line ends",
                     exits_with(2, "ERROR: one\r\nERROR: two\rthree\n"),
                     failure("ERROR: one\nERROR: two\nthree\n")});
    // POSIX passes on only the low eight bits, so -1 arrives there as 255; it is a failure either
    // way.
    cases.push_back({"negative exit status", exits_with(-1, "boom\n"), failure("boom\n")});
    cases.push_back({"failing exit with nothing on standard error", exits_with(1), failure("")});
    // The expected box holds the POSIX text with the signal. The last member is the text for
    // Windows, which is_windows_message uses in its place.
    cases.push_back({"crash by access violation", crashes(crash_kind::access_violation, traceback),
                     failure_ended("打包工具被信号 11（SIGSEGV）终止。", traceback), false,
                     holds_on::every_system, on_windows::box_then_system_words,
                     access_violation_on_windows(traceback)});
    cases.push_back({"crash with nothing on standard error", crashes(crash_kind::access_violation),
                     failure_ended("打包工具被信号 11（SIGSEGV）终止。", ""), false,
                     holds_on::every_system, on_windows::box_then_system_words,
                     access_violation_on_windows("")});
    // On Windows abort() ends the tool with status 3 and TerminateProcess with the status it is
    // given (1): exits that the program chose, not the system, so nothing is said of them.
    cases.push_back({"crash by abort", crashes(crash_kind::abort, traceback),
                     failure_ended("打包工具被信号 6（SIGABRT）终止。", traceback), false,
                     holds_on::every_system, on_windows::same_box, "打包失败！\n" + traceback});
    cases.push_back({"killed outright", crashes(crash_kind::killed, traceback),
                     failure_ended("打包工具被信号 9（SIGKILL）终止。", traceback), false,
                     holds_on::every_system, on_windows::same_box, "打包失败！\n" + traceback});
    // The s suffix keeps the text behind the NUL, as it knows the literal's length. EF BF BD is
    // U+FFFD in UTF-8; the literal is split after it because the a of after is a hex digit too.
    cases.push_back({"NUL bytes in a UTF-8 report",
                     exits_with(1, "before\0after the NUL\r\n最后一行\r\n"s),
                     failure("before\xEF\xBF\xBD"
                             "after the NUL\n最后一行\n")});
    // FF and FE give one mark each, and the unfinished E4 B8 before the line end gives one for
    // both bytes. E4 B8 AD is the complete character 中, and the NUL after it gives a last mark.
    cases.push_back({"NUL bytes and bytes that are no UTF-8",
                     exits_with(1, "before\0after \xFF\xFE end\xE4\xB8\r\n\xE4\xB8\xAD\0\n"s),
                     failure("before\xEF\xBF\xBD"
                             "after \xEF\xBF\xBD\xEF\xBF\xBD end\xEF\xBF\xBD\n"
                             "中\xEF\xBF\xBD\n"),
                     false, holds_on::utf8_system});
    // The end of standard error is not the end of the tool. Whoever takes it for the exit misses
    // status 3, which comes later.
    cases.push_back({"standard error closed early, then a failing exit",
                     closing_standard_error_early(exits_with(3, "written before closing\n")),
                     failure("written before closing\n")});
    // With status 0 the report is not shown, however standard error ended.
    cases.push_back({"standard error closed early, then a clean exit",
                     closing_standard_error_early(exits_with(0, "written before closing\n")),
                     success()});
    cases.push_back(
        {"a build log of 300 lines", exits_with(1, log.written), failure(log.shown), true});
    cases.push_back(
        {"one line of over 3000 characters", exits_with(1, long_line), failure(long_line), true});
    // The whole line is expected in the message, neither shortened nor broken.
    const std::string giant = giant_line();
    cases.push_back({"one line of 12 MiB", exits_with(1, giant), failure(giant), true});
    add_unseen_cases(cases);
    add_warnings_cases(cases);
    return cases;
}

// How long the stand-in runs on after closing its standard error.
constexpr std::string_view runs_on_after_closing_ms = "300";

// Gives the word that STAND_IN_CRASH carries. stand_in_settings asks only for a real crash, so the
// empty result for none is not sent.
std::string_view crash_setting(crash_kind crash) {
    switch (crash) {
    case crash_kind::access_violation:
        return "segv";
    case crash_kind::abort:
        return "abort";
    case crash_kind::killed:
        return "kill";
    // With none listed and no default, a compiler can warn when a new crash_kind has no case.
    case crash_kind::none:
        break;
    }
    return {};
}

} // namespace

const std::vector<field_case>& field_cases() {
    // Built once, on the first call; later calls return the same rows, so references to them stay
    // valid until the program ends.
    static const std::vector<field_case> cases = [] {
        std::vector<field_case> rows;
        // With script and output directory both empty, only the warning about the script is given.
        rows.push_back({"all empty: the script is asked for first",
                        {"", "", ""},
                        {},
                        warning("请选择一个 .py 文件。")});
        rows.push_back({"script empty, the rest given",
                        {"", "图标.ico", "/tmp/输出"},
                        {},
                        warning("请选择一个 .py 文件。")});
        rows.push_back(
            {"output directory empty", {"a.py", "", ""}, {}, warning("请选择导出目录。")});
        rows.push_back({"output directory empty, icon given",
                        {"C:\\项目\\主程序.py", "图标.ico", ""},
                        {},
                        warning("请选择导出目录。")});
        rows.push_back({"spaces in POSIX paths, no icon",
                        {"/tmp/my app/main.py", "", "/tmp/out dir"},
                        arguments("/tmp/out dir", "/tmp/my app/main.py")});
        // The trailing backslash must arrive as it was typed, neither removed nor doubled.
        rows.push_back({"Windows paths, a trailing backslash",
                        {"C:\\My Scripts\\hello world.py", "", "D:\\out dir\\"},
                        arguments("D:\\out dir\\", "C:\\My Scripts\\hello world.py")});
        // In a raw string a backslash is just itself, so the output directory ends in two. On a
        // Windows command line the space in the icon path calls for quotes, and its last backslash
        // would then escape the closing one.
        rows.push_back({"quotes, and backslashes before a quote and at the end",
                        {R"(say "hi".py)", R"(C:\icons\a b\)", R"(C:\dist\\)"},
                        arguments(R"(C:\dist\\)", R"(say "hi".py)", R"(C:\icons\a b\)")});
        rows.push_back({"Chinese POSIX paths",
                        {"/数据/脚本.py", "/数据/图标.png", "/数据/导出"},
                        arguments("/数据/导出", "/数据/脚本.py", "/数据/图标.png")});
        rows.push_back({"Chinese Windows paths with a space",
                        {"C:\\项目\\主程序.py", "图标.ico", "C:\\输出 目录"},
                        arguments("C:\\输出 目录", "C:\\项目\\主程序.py", "图标.ico")});
        // $HOME and * must arrive unexpanded and the backticks must run nothing, as they would not
        // if a shell read the command.
        rows.push_back({"shell characters are no shell's",
                        {R"(it's "q" $HOME *.py)", R"(a \"b\".ico)", "o'ut;`x`"},
                        arguments("o'ut;`x`", R"(it's "q" $HOME *.py)", R"(a \"b\".ico)")});
        // Without the ./ the tool could read these names as options: -x becomes ./-x, which names
        // the same file.
        rows.push_back({"a leading dash becomes a relative path",
                        {"-x", "-i.ico", "--out"},
                        arguments("./--out", "./-x", "./-i.ico")});
        // Only a dash at the start matters: the output directory has none and is passed unchanged.
        rows.push_back({"a leading dash beside quotes and backslashes",
                        {"-h", "-x.ico", R"(a\\"b)"},
                        arguments(R"(a\\"b)", "./-h", "./-x.ico")});
        // A field of only whitespace is an empty one: the same warning, and no run.
        rows.push_back({"a script of only spaces is none",
                        {"   ", "图标.ico", "/tmp/输出"},
                        {},
                        warning("请选择一个 .py 文件。")});
        // U+3000 and U+00A0 are blanks outside ASCII, so a check for ASCII spaces alone would take
        // this for a name.
        rows.push_back({"a script of ideographic and no-break spaces is none",
                        {"\u3000 \u00A0\u3000", "", "out"},
                        {},
                        warning("请选择一个 .py 文件。")});
        rows.push_back({"an output directory of only spaces is none",
                        {"a.py", "图标.ico", "  "},
                        {},
                        warning("请选择导出目录。")});
        // Unlike the other two fields the icon may be missing, so blanks here give no warning,
        // just a command without --icon.
        rows.push_back(
            {"an icon of only spaces is none", {"a.py", "   ", "out"}, arguments("out", "a.py")});
        // Blanks matter only when nothing else is in the field; a real name is not trimmed, since
        // spaces can be part of it.
        rows.push_back({"spaces around a name are kept",
                        {" 脚本.py ", "", "out "},
                        arguments("out ", " 脚本.py ")});
        return rows;
    }();
    return cases;
}

// Splits the expected text at status_words into before and after, then checks what the given text
// has between them. For 0xC0000005：denied）。 the words are ：denied. They must be there if
// words_expected is true and must be absent if not.
bool is_windows_message(const tool_case& row, std::string_view text, bool words_expected) {
    // A row without a Windows text of its own uses the message of its expected box. This is a
    // view, so a long message is not copied.
    const std::string_view expected =
        row.windows_message ? *row.windows_message : std::string_view(row.expected.message);
    // Without status_words this is npos, and before becomes the whole expected text.
    const std::size_t words_at = expected.find(status_words);
    const std::string_view before = expected.substr(0, words_at);
    const std::string_view after = words_at == std::string_view::npos
                                       ? std::string_view()
                                       : expected.substr(words_at + status_words.size());
    // Such a row may have more text after the expected one; any other row must end with it.
    const bool may_go_on = row.windows == on_windows::box_then_system_words;
    if (!text.starts_with(before)) {
        return false;
    }
    text.remove_prefix(before.size());
    if (words_at == std::string_view::npos) {
        return text.empty() || may_go_on;
    }
    // Searched from the end of before, so the first match bounds the words, and an empty gap gives
    // empty words.
    const std::size_t after_at = text.find(after);
    if (after_at == std::string_view::npos ||
        (!may_go_on && after_at + after.size() != text.size())) {
        return false;
    }
    const std::string_view words = text.substr(0, after_at);
    constexpr std::string_view colon = "：";
    if (!words_expected) {
        return words.empty();
    }
    // The colon alone is not enough: at least one byte must follow it, and the words must stay on
    // one line.
    return words.starts_with(colon) && words.size() > colon.size() &&
           words.find('\n') == std::string_view::npos;
}

const std::vector<tool_case>& tool_cases() {
    static const std::vector<tool_case> cases = make_tool_cases();
    return cases;
}

// GoogleTest finds this by the argument's namespace and prints the name in place of the object's
// bytes.
void PrintTo(const field_case& row, std::ostream* os) {
    *os << row.name;
}

// The name alone also keeps a message of 12 MiB out of the test output.
void PrintTo(const tool_case& row, std::ostream* os) {
    *os << row.name;
}

// The paths are relative and have spaces and Chinese characters, so each tool case also depends on
// their correct passing.
const packing_fields& tool_case_fields() {
    static const packing_fields fields{"脚本 目录/hello 世界.py", "图标.ico", "输出 目录"};
    return fields;
}

// Report and warnings go by file because they may hold NUL bytes, which an environment value
// cannot.
std::vector<file_to_write> stand_in_inputs(const tool_behaviour& tool,
                                           const stand_in_files& files) {
    std::vector<file_to_write> inputs;
    // An empty report gets no file, and stand_in_settings leaves its variable out under the same
    // condition; the two must change together.
    if (!tool.standard_error.empty()) {
        inputs.push_back({files.standard_error, tool.standard_error});
    }
    // Only a row without a named_path has contents to write; a named directory or device exists
    // already.
    if (tool.warnings && tool.warnings->named_path.empty()) {
        inputs.push_back({files.warnings, tool.warnings->contents});
        inputs.push_back({files.after_path, tool.warnings->after_path});
    }
    return inputs;
}

std::vector<environment_setting> stand_in_settings(const tool_behaviour& tool,
                                                   const stand_in_files& files) {
    std::vector<environment_setting> settings;
    if (!tool.standard_error.empty()) {
        settings.push_back({"STAND_IN_STDERR", files.standard_error});
    }
    if (tool.standard_output_bytes > 0) {
        settings.push_back({"STAND_IN_STDOUT_BYTES", std::to_string(tool.standard_output_bytes)});
    }
    // Closing and running on go together: the delay keeps the tool alive for 300 ms after its
    // standard error has ended.
    if (tool.closes_standard_error_early) {
        settings.push_back({"STAND_IN_CLOSE_STDERR", "1"});
        settings.push_back({"STAND_IN_SLEEP_MS", std::string(runs_on_after_closing_ms)});
    }
    // The two branches exclude each other: either a path is merely named, or a file is written and
    // then named.
    if (tool.warnings && !tool.warnings->named_path.empty()) {
        settings.push_back({"STAND_IN_WARNINGS_NAMED", tool.warnings->named_path});
    } else if (tool.warnings) {
        settings.push_back({"STAND_IN_WARNINGS", files.warnings});
        // warnings_to is only named here; stand_in_inputs does not write it, unlike the files in
        // the settings beside it.
        settings.push_back({"STAND_IN_WARNINGS_TO", files.warnings_to});
        settings.push_back({"STAND_IN_WARNINGS_AFTER_PATH", files.after_path});
        if (tool.warnings->filler_bytes > 0) {
            settings.push_back(
                {"STAND_IN_WARNINGS_FILLER", std::to_string(tool.warnings->filler_bytes)});
        }
    }
    // Exactly one of the two variables is set, and status 0 is sent as well.
    if (tool.crash != crash_kind::none) {
        settings.push_back({"STAND_IN_CRASH", std::string(crash_setting(tool.crash))});
    } else {
        settings.push_back({"STAND_IN_EXIT", std::to_string(tool.exit_status)});
    }
    return settings;
}

// The folder must end in its separator, as none is added: /tmp/x/ gives /tmp/x/stderr.bin, but
// /tmp/x would give /tmp/xstderr.bin.
stand_in_files stand_in_files_in(std::string_view folder) {
    const std::string at(folder);
    return {at + "stderr.bin", at + "warnings.bin", at + "after_path.bin", at + "warn-hello.txt"};
}

} // namespace exe_packer::contract
