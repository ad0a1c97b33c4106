// The start button against the stand-in tool: what reaches the tool, and the one box that
// follows every outcome, with the fields as they were.
#include "contract_cases.h"
#include "packaging/windows_command_line.h"
#include "platform/text_conversion.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <array>
#include <atomic>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

using namespace std::string_literals;

std::wstring w(std::string_view utf8) {
    return to_utf16(utf8);
}

HICON system_icon(const wchar_t* id) {
    return LoadIconW(nullptr, id);
}

// Each test: the stand-in first on PATH (unless the test says otherwise), its files in a
// scratch directory, and the fields emptied again at the end.
class packing : public ::testing::Test {
protected:
    packing() { tool_.put_first_on_search_path(); }
    void TearDown() override { fill_fields({}); }

    // Sets the fields, presses start, and returns every box that appeared.
    std::vector<seen_box> run(const field_texts& value, const std::function<void()>& during = {}) {
        fill_fields(value);
        std::vector<seen_box> boxes;
        press(window().start_packing_button, {read_box(boxes)}, during);
        EXPECT_EQ(shown_fields(), value) << "the fields must be as they were";
        return boxes;
    }

    [[nodiscard]] std::optional<std::vector<std::string>> recorded() const {
        return tool_.recorded_arguments();
    }

    stand_in tool_;
};

field_texts typed(const packing_fields& fields) {
    return {w(fields.py_file), w(fields.icon_file), w(fields.output_dir)};
}

// The shared table of what is typed (tests/support/contract_cases.h): each row either reaches
// the tool element for element, with the success box after it, or gives its one warning and
// runs nothing.
TEST_F(packing, each_contract_field_case_reaches_the_tool_or_warns) {
    for (const contract::field_case& row : contract::field_cases()) {
        SCOPED_TRACE(row.name);
        tool_.forget_run();
        const auto boxes = run(typed(row.fields));
        ASSERT_EQ(boxes.size(), 1u);
        const auto argv = recorded();
        if (row.warning) {
            EXPECT_EQ(boxes[0].title, w(row.warning->title));
            EXPECT_EQ(boxes[0].text, w(row.warning->message));
            EXPECT_EQ(boxes[0].icon, system_icon(IDI_WARNING));
            EXPECT_FALSE(argv.has_value()) << "nothing may run";
            continue;
        }
        EXPECT_EQ(boxes[0].title, L"成功");
        EXPECT_EQ(boxes[0].text, L"打包成功！");
        EXPECT_EQ(boxes[0].icon, system_icon(IDI_INFORMATION));
        ASSERT_TRUE(argv.has_value()) << "the tool did not run";
        ASSERT_FALSE(argv->empty());
        EXPECT_EQ(std::vector<std::string>(argv->begin() + 1, argv->end()), row.arguments);
    }
}

// A report whose very last byte is a lone CR: that CR still ends its line, though no LF can
// follow it any more.
TEST_F(packing, a_lone_cr_at_the_end_of_the_report_ends_its_line) {
    tool_.write_to_standard_error("error: no such file\r\nsecond line\r");
    const scoped_variable exit{L"STAND_IN_EXIT", L"1"};
    const auto boxes = run({L"app.py", L"", L"dist"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, L"错误");
    // A tool's report, short too, is in the program's own box, with CR LF line ends.
    EXPECT_EQ(boxes[0].text, L"打包失败！\r\nerror: no such file\r\nsecond line\r\n");
    EXPECT_EQ(boxes[0].icon, system_icon(IDI_ERROR));
    EXPECT_TRUE(boxes[0].scrolling);
}

// Python writes its report in UTF-8 to a pipe where the locale or its version says so, and in
// the ANSI code page otherwise: the box reads either as written.
TEST_F(packing, a_report_reads_as_written_in_the_code_page_or_in_utf8) {
    const std::wstring report = L"错误：找不到模块";
    const std::string gbk = "\xB4\xED\xCE\xF3\xA3\xBA\xD5\xD2\xB2\xBB\xB5\xBD\xC4\xA3\xBF\xE9";
    // Code page 1252 reads each of those bytes as the Latin-1 letter of the same number.
    std::wstring gbk_in_1252;
    for (const char byte : gbk) {
        gbk_in_1252.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    }
    struct report_case {
        const char* name;
        std::string bytes;
        std::wstring shown;
    };
    const std::vector<report_case> cases{
        {"GBK", gbk + "\r\n", GetACP() == 936 ? report : gbk_in_1252},
        {"UTF-8", to_utf8(report) + "\r\n", report},
    };
    ASSERT_TRUE(GetACP() == 936 || GetACP() == 1252) << "no case for code page " << GetACP();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool_.write_to_standard_error(c.bytes);
        const scoped_variable exit{L"STAND_IN_EXIT", L"1"};
        const auto boxes = run({L"app.py", L"", L"dist"});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"打包失败！\r\n" + c.shown + L"\r\n");
    }
}

// Windows takes a command line of at most 32,767 characters with its NUL; Wine would start the
// tool with a longer one cut short.
TEST_F(packing, a_command_line_over_the_windows_limit_starts_nothing) {
    const std::string program = to_utf8((stand_in_directory() / L"pyinstaller.exe").wstring());
    // The script's length that makes the whole line exactly as long as Windows takes, counted
    // in UTF-16 units as Windows counts it (the checkout's path may hold Chinese characters).
    const std::size_t rest =
        to_utf16(build_windows_command_line(
                     {program, "--onefile", "--noconsole", "--distpath", "dist", ""}))
            .size() -
        2; // the empty argument's quotes
    const std::size_t longest_script = windows_command_line_limit - 1 - rest;
    struct length_case {
        const char* name;
        std::size_t script_length;
        bool runs;
    };
    const std::vector<length_case> cases{
        {"at the limit", longest_script, true},
        {"one past it", longest_script + 1, false},
        {"far past it", 2 * windows_command_line_limit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool_.forget_run();
        const std::wstring script = L"C:\\" + std::wstring(c.script_length - 6, L'a') + L".py";
        ASSERT_EQ(script.size(), c.script_length);
        const auto boxes = run({script, L"", L"dist"});
        ASSERT_EQ(boxes.size(), 1u);
        const auto argv = recorded();
        if (c.runs) {
            EXPECT_EQ(boxes[0].text, L"打包成功！");
            ASSERT_TRUE(argv.has_value()) << "the tool did not run";
            ASSERT_EQ(argv->size(), 6u);
            EXPECT_EQ(argv->back(), to_utf8(script)) << "the script's path came cut short";
        } else {
            EXPECT_EQ(boxes[0].text, L"发生错误：\n" + system_text(ERROR_FILENAME_EXCED_RANGE));
            EXPECT_FALSE(argv.has_value()) << "the tool ran";
        }
    }
}

TEST_F(packing, a_tool_that_cannot_be_started_gives_the_error_box) {
    // A pyinstaller.exe in the working directory and beside this program, but not on PATH.
    std::array<wchar_t, MAX_PATH> module{};
    GetModuleFileNameW(nullptr, module.data(), MAX_PATH);
    const std::filesystem::path beside = std::filesystem::path(module.data()).parent_path();
    const std::filesystem::path here = std::filesystem::current_path();
    std::vector<std::filesystem::path> planted;
    for (const auto& directory : {here, beside}) {
        const auto target = directory / L"pyinstaller.exe";
        if (!std::filesystem::exists(target)) {
            std::filesystem::copy_file(stand_in_directory() / L"pyinstaller.exe", target);
            planted.push_back(target);
        }
    }
    // On PATH only a directory named pyinstaller.exe.
    const auto decoy = tool_.scratch() / L"decoy";
    std::filesystem::create_directories(decoy / L"pyinstaller.exe");
    const std::wstring& without_tool = tool_.original_search_path();

    // Only a tool that is nowhere on PATH is one to install: the line on how follows then.
    struct start_case {
        const char* name;
        std::wstring path;
        std::wstring shown;
    };
    const std::vector<start_case> cases{
        {"not on PATH (planted elsewhere)", without_tool, missing_tool_text()},
        {"empty PATH", L"", missing_tool_text()},
        {"a directory of that name", decoy.wstring() + L";" + without_tool,
         failed_start_text(ERROR_ACCESS_DENIED)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const scoped_variable path{L"PATH", c.path};
        const auto boxes = run({L"app.py", L"", L"dist"});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, L"错误");
        EXPECT_EQ(boxes[0].text, c.shown);
        EXPECT_EQ(boxes[0].icon, system_icon(IDI_ERROR));
        EXPECT_FALSE(recorded().has_value()) << "a planted tool ran";
    }
    for (const auto& file : planted) {
        std::filesystem::remove(file);
    }
}

std::atomic<int> paints{0};

LRESULT CALLBACK count_paints(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                              DWORD_PTR) {
    if (message == WM_PAINT) {
        ++paints;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

TEST_F(packing, window_paints_but_takes_no_input_during_a_run) {
    const scoped_variable sleep{L"STAND_IN_SLEEP_MS", L"2500"};
    ASSERT_TRUE(SetWindowSubclass(window().root, count_paints, 1, 0));
    bool disabled = false;
    bool painted = false;
    bool answered = false;
    bool busy_cursor = false;
    const auto boxes = run({L"app.py", L"", L"dist"}, [&] {
        const auto& controls = window();
        disabled = !IsWindowEnabled(controls.root);
        // A second press, by message and by keyboard, and typing into a field.
        PostMessageW(controls.start_packing_button, BM_CLICK, 0, 0);
        PostMessageW(controls.start_packing_button, WM_KEYDOWN, VK_SPACE, 0);
        PostMessageW(controls.start_packing_button, WM_KEYUP, VK_SPACE, 0xC0000001);
        PostMessageW(controls.path_rows[0].path, WM_CHAR, L'x', 1);
        // Keys that close or dismiss elsewhere: Escape, Enter, and F4 without Alt.
        PostMessageW(controls.path_rows[0].path, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(controls.path_rows[0].path, WM_KEYDOWN, VK_RETURN, 1);
        PostMessageW(controls.start_packing_button, WM_SYSKEYDOWN, VK_F4, 1);
        // A click on the disabled window away from its close button, as the system reports it.
        RECT start{};
        GetWindowRect(controls.start_packing_button, &start);
        SetCursorPos((start.left + start.right) / 2, (start.top + start.bottom) / 2);
        SendMessageW(controls.root, WM_SETCURSOR, reinterpret_cast<WPARAM>(controls.root),
                     MAKELPARAM(HTERROR, WM_LBUTTONDOWN));
        const int before = paints;
        RedrawWindow(controls.root, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
        painted = wait_on([&] { return paints > before; }, "root to repaint during the run") &&
                  !IsWindowEnabled(controls.root);
        // The pointer over the window shows the busy cursor.
        SendMessageW(controls.path_rows[0].path, WM_SETCURSOR,
                     reinterpret_cast<WPARAM>(controls.path_rows[0].path),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        CURSORINFO cursor{};
        cursor.cbSize = sizeof(cursor);
        busy_cursor = GetCursorInfo(&cursor) && cursor.hCursor == LoadCursorW(nullptr, IDC_WAIT);
        DWORD_PTR ignored = 0;
        answered =
            SendMessageTimeoutW(controls.root, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &ignored) != 0;
    });
    RemoveWindowSubclass(window().root, count_paints, 1);
    EXPECT_TRUE(disabled) << "root must be disabled while the tool runs";
    EXPECT_TRUE(painted) << "root must repaint while the tool runs";
    EXPECT_TRUE(answered) << "root must answer messages while the tool runs";
    EXPECT_TRUE(busy_cursor) << "the busy cursor must show over the window while the tool runs";
    // One run, one box: the second press started nothing, before or after the first ended, and
    // nothing but a request to close gave the run up.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"打包成功！");
    EXPECT_TRUE(IsWindowEnabled(window().root));
}

TEST_F(packing, much_output_on_both_pipes_does_not_stall_the_tool) {
    const scoped_variable output{L"STAND_IN_STDOUT_BYTES", L"3000000"};
    const scoped_variable exit{L"STAND_IN_EXIT", L"2"};
    tool_.write_to_standard_error("x\n", 20000);
    const auto boxes = run({L"app.py", L"", L"dist"});
    ASSERT_EQ(boxes.size(), 1u);
    std::wstring expected = L"打包失败！\r\n";
    for (int line = 0; line < 20000; ++line) {
        expected += L"x\r\n";
    }
    EXPECT_TRUE(boxes[0].scrolling);
    EXPECT_EQ(boxes[0].text, expected);
}

} // namespace
} // namespace exe_packer::win32::testing
