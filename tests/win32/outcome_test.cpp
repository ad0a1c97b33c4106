// What follows a run, through the real window and the stand-in tool: the success box and its
// 打开所在文件夹, which shows the new program in Explorer (the shell's last step recorded by
// shell_stand_in); the warning that the new program cannot start when its script's own imports
// are missing (the tool's warnings file says so); and the error box when Explorer cannot open.
#include "platform/text_conversion.h"
#include "shell_stand_in.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <gtest/gtest.h>
#include <shlobj.h>

namespace exe_packer::win32::testing {
namespace {

std::wstring w(std::string_view utf8) {
    return to_utf16(utf8);
}

HICON system_icon(const wchar_t* id) {
    return LoadIconW(nullptr, id);
}

// Waits until the focus in the window's thread is on control, as a key posted there moves it.
bool focus_comes_to(HWND control) {
    return wait_on([control] { return focused_control() == control; },
                   "the focus to come to 打开所在文件夹");
}

void post_key(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

// How the first box is answered.
enum class answer { ok_button, open_folder_button, enter, escape, tab_then_enter };

const char* name_of(answer how) {
    switch (how) {
    case answer::ok_button:
        return "确定 clicked";
    case answer::open_folder_button:
        return "打开所在文件夹 clicked";
    case answer::enter:
        return "Enter";
    case answer::escape:
        return "Esc";
    case answer::tab_then_enter:
        return "Tab to 打开所在文件夹, then Enter";
    }
    return "?";
}

// Answers a box as a user would: a click on one of its buttons, or keys on the focused one.
void answer_box(HWND box, answer how) {
    const std::vector<HWND> buttons = buttons_of(box);
    if (buttons.size() != 2) {
        // Not the box with 打开所在文件夹: the test fails on what the box showed.
        close_box(box);
        return;
    }
    switch (how) {
    case answer::ok_button:
        PostMessageW(buttons[0], BM_CLICK, 0, 0);
        break;
    case answer::open_folder_button:
        PostMessageW(buttons[1], BM_CLICK, 0, 0);
        break;
    case answer::enter:
        post_key(focused_control(), VK_RETURN);
        break;
    case answer::escape:
        post_key(focused_control(), VK_ESCAPE);
        break;
    case answer::tab_then_enter:
        post_key(focused_control(), VK_TAB);
        if (focus_comes_to(buttons[1])) {
            post_key(buttons[1], VK_RETURN);
        } else {
            close_box(box); // the test fails on the missing shell call
        }
        break;
    }
}

class outcome : public ::testing::Test {
protected:
    outcome() { tool_.put_first_on_search_path(); }
    void TearDown() override { fill_fields({}); }

    // Presses start with these fields: the first box is read and answered as how says, every
    // box after it read and closed. Returns every box that appeared.
    std::vector<seen_box> run(const field_texts& fields, answer how) {
        fill_fields(fields);
        std::vector<seen_box> boxes;
        press(window().start_packing_button, {[&](HWND box) {
                                                  boxes.push_back(read_box_now(box));
                                                  answer_box(box, how);
                                              },
                                              read_box(boxes)});
        EXPECT_EQ(shown_fields(), fields) << "the fields must be as they were";
        return boxes;
    }

    // The script and the output folder, in the scratch directory, with names a Chinese user
    // gives them.
    [[nodiscard]] std::filesystem::path script() const { return tool_.scratch() / L"程序 一.py"; }
    [[nodiscard]] std::filesystem::path output() const { return tool_.directory(L"输出 目录"); }
    [[nodiscard]] field_texts fields() const {
        return {script().wstring(), L"", output().wstring()};
    }

    // The tool's report names its warnings file, which holds text.
    void write_warnings(const std::string& text) const {
        const auto warnings = tool_.scratch() / L"warn-程序 一.txt";
        write_file(warnings, text);
        tool_.write_to_standard_error("INFO: Building...\r\nWarnings written to " +
                                      to_utf8(warnings.wstring()) + "\r\nINFO: done\r\n");
    }

    stand_in tool_;
};

void expect_two_buttons(const seen_box& box) {
    ASSERT_EQ(box.buttons.size(), 2u) << to_utf8(box.title) << ": " << to_utf8(box.text);
    EXPECT_EQ(box.buttons[1], L"打开所在文件夹");
    EXPECT_EQ(box.focused, box.buttons[0]) << "确定 must have the focus";
    if (GetACP() == 936) {
        EXPECT_EQ(box.buttons[0], L"确定");
    }
}

// 打开所在文件夹 shows the new program selected in its folder when the tool made it there, and
// the folder itself when it did not; 确定, Enter and Esc open nothing. Enter on the focused
// 打开所在文件夹 presses it. The box closes either way, and no other box follows.
TEST_F(outcome, the_success_box_offers_to_show_the_new_program) {
    struct success_case {
        answer how;
        bool program_made;
        std::optional<shown_item> shown; // filled in below
    };
    const std::filesystem::path program = output() / L"程序 一.exe";
    const std::vector<success_case> cases{
        {answer::open_folder_button, true, shown_item{program.wstring(), true}},
        {answer::open_folder_button, false, shown_item{output().wstring(), false}},
        {answer::tab_then_enter, true, shown_item{program.wstring(), true}},
        {answer::ok_button, true, std::nullopt},
        {answer::enter, true, std::nullopt},
        {answer::escape, true, std::nullopt},
    };
    for (const success_case& c : cases) {
        SCOPED_TRACE(std::string(name_of(c.how)) + (c.program_made ? ", program made" : ""));
        std::filesystem::remove(program);
        if (c.program_made) {
            write_file(program, "MZ");
        }
        const shell_stand_in shell;
        const auto boxes = run(fields(), c.how);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, L"成功");
        EXPECT_EQ(boxes[0].text, L"打包成功！");
        EXPECT_EQ(boxes[0].icon, system_icon(IDI_INFORMATION));
        EXPECT_FALSE(boxes[0].scrolling);
        expect_two_buttons(boxes[0]);
        EXPECT_EQ(shell.shown(), c.shown);
        EXPECT_EQ(shell.calls(), c.shown ? 1 : 0);
    }
}

// The shell's refusal to show the folder means that nothing can: the error box names the folder,
// the one that holds the new program when it is there, for the user to open it another way. A
// folder that is gone before the shell can be told of it keeps the system's description.
TEST_F(outcome, a_file_manager_that_cannot_open_gives_the_error_box) {
    const std::filesystem::path program = output() / L"程序 一.exe";
    for (const bool program_made : {true, false}) {
        SCOPED_TRACE(program_made ? "program made" : "no program");
        std::filesystem::remove(program);
        if (program_made) {
            write_file(program, "MZ");
        }
        const shell_stand_in shell(HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION));
        const auto boxes = run(fields(), answer::open_folder_button);
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(shell.calls(), 1);
        EXPECT_EQ(boxes[1].title, L"错误");
        EXPECT_EQ(boxes[1].text,
                  L"发生错误：\n没有找到能打开文件夹的文件管理器：" + output().wstring());
        EXPECT_EQ(boxes[1].icon, system_icon(IDI_ERROR));
    }
    std::filesystem::remove(program);
    // The tool says it succeeded, but the output folder is not there.
    const std::wstring gone = (tool_.scratch() / L"不在 这里").wstring();
    ITEMIDLIST_ABSOLUTE* item = nullptr;
    const HRESULT not_there = SHParseDisplayName(gone.c_str(), nullptr, &item, 0, nullptr);
    CoTaskMemFree(item);
    ASSERT_TRUE(FAILED(not_there));
    const shell_stand_in shell;
    const auto boxes = run({script().wstring(), L"", gone}, answer::open_folder_button);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(shell.calls(), 0);
    EXPECT_EQ(boxes[1].text, L"发生错误：\n" + system_text(not_there));
}

// The tool's warnings file, as PyInstaller writes it: the box warns only of the modules the
// script itself imports at its top level, and otherwise the run is the success it was.
TEST_F(outcome, missing_top_level_imports_of_the_script_give_the_warning_box) {
    const std::string script_path = to_utf8(script().wstring());
    // The tool's spelling of the script: another case, forward slashes.
    std::string tool_spelling = script_path;
    for (char& c : tool_spelling) {
        c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::string heading = "打包成功，但生成的程序启动时会出错：\n";
    std::string twelve;
    std::string twelve_shown = "找不到 程序 一.py 导入的模块：";
    for (int module = 1; module <= 12; ++module) {
        twelve += "missing module named mod" + std::to_string(module) + " - imported by " +
                  script_path + " (top-level)\r\n";
        if (module <= 10) {
            twelve_shown += (module > 1 ? "、" : "") + std::string("mod") + std::to_string(module);
        }
    }
    twelve_shown += " 等 12 个";
    struct warnings_case {
        const char* name;
        std::string warnings;
        std::string shown; // empty: the success box
    };
    const std::vector<warnings_case> cases{
        {"two of the script's top-level imports",
         "\r\nThis file lists modules PyInstaller was not able to find.\r\n\r\n"
         "missing module named pwd - imported by posixpath (delayed, conditional)\r\n"
         "missing module named no_such_module_xyz - imported by " +
             script_path +
             " (top-level)\r\n"
             "missing module named 'also.missing' - imported by C:\\other.py (top-level), " +
             tool_spelling + " (top-level)\r\n",
         heading + "找不到 程序 一.py 导入的模块：no_such_module_xyz、also.missing"},
        {"twelve of them", twelve, heading + twelve_shown},
        {"conditional, delayed and others' imports only",
         "missing module named a - imported by " + script_path +
             " (conditional)\r\n"
             "missing module named b - imported by " +
             script_path +
             " (delayed)\r\n"
             "missing module named c - imported by C:\\other.py (top-level)\r\n",
         ""},
    };
    for (const warnings_case& c : cases) {
        SCOPED_TRACE(c.name);
        write_warnings(c.warnings);
        const shell_stand_in shell;
        const auto boxes = run(fields(), answer::open_folder_button);
        ASSERT_EQ(boxes.size(), 1u);
        if (c.shown.empty()) {
            EXPECT_EQ(boxes[0].title, L"成功");
            EXPECT_EQ(boxes[0].text, L"打包成功！");
        } else {
            EXPECT_EQ(boxes[0].title, L"警告");
            EXPECT_EQ(boxes[0].text, w(c.shown));
            EXPECT_EQ(boxes[0].icon, system_icon(IDI_WARNING));
        }
        expect_two_buttons(boxes[0]);
        EXPECT_EQ(shell.shown(), std::optional(shown_item{output().wstring(), false}));
    }
    // A warnings file that is not there says nothing.
    tool_.write_to_standard_error("Warnings written to " + to_utf8(output().wstring()) +
                                  "\\warn-gone.txt\r\n");
    const auto boxes = run(fields(), answer::ok_button);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"打包成功！");
}

} // namespace
} // namespace exe_packer::win32::testing
