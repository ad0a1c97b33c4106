// The box for long messages: all of the text, inside the work area, closed by Enter and Esc,
// copied whole by Ctrl+C; and the system's box for short ones.
#include "boxes/message_boxes.h"
#include "boxes/report_font.h"
#include "boxes/scrolling_message_box.h"
#include "clipboard_reader.h"
#include "control_classes.h"
#include "packaging/outcome.h"
#include "platform/dpi_metrics.h"
#include "platform/message_font.h"
#include "platform/text_conversion.h"
#include "platform/text_metrics.h"
#include "ui_driver.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <iostream>
#include <string_view>
#include <vector>

namespace exe_packer::win32::testing {
namespace {

using namespace std::string_literals;

// A failure report of many lines, as the core hands it over (UTF-8, LF) and as the box shows
// it (UTF-16, CR LF), each spelled out here.
struct report_text {
    std::string message;
    std::wstring shown;
};

constexpr const char* report_line = " 行: a line of the tool's report, long enough to wrap when "
                                    "the box is narrow";
constexpr const wchar_t* shown_report_line = L" 行: a line of the tool's report, long enough to "
                                             L"wrap when the box is narrow";

report_text long_report(int lines) {
    report_text report{"打包失败！\n", L"打包失败！\r\n"};
    for (int line = 1; line <= lines; ++line) {
        report.message += "第 " + std::to_string(line) + report_line + "\n"s;
        report.shown += L"第 " + std::to_wstring(line) + shown_report_line + L"\r\n";
    }
    return report;
}

std::string long_message(int lines) {
    return long_report(lines).message;
}

// What the system's box calls its OK button in the locale the suite runs in.
std::wstring ok_text() {
    return GetACP() == 936 ? L"确定" : L"OK";
}

// The copy form of a box, as Windows copies its ordinary box, spelled out.
std::wstring copy_form(const std::wstring& title, const std::wstring& shown,
                       const std::wstring& buttons) {
    const std::wstring rule = L"---------------------------\r\n";
    return rule + title + L"\r\n" + rule + shown + L"\r\n" + rule + buttons + L"\r\n" + rule;
}

bool closes(HWND box) {
    return wait_on([box] { return IsWindow(box) == FALSE; }, "the box to close");
}

void post_key(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

TEST(boxes, long_text_gets_the_scrolling_box_inside_the_work_area) {
    const report_text report = long_report(400);
    seen_box seen;
    LONG_PTR edit_style = 0;
    act([&] { show_box(window().root, box_kind::error, "错误", report.message); }, {[&](HWND box) {
            seen = read_box_now(box);
            edit_style = GetWindowLongPtrW(GetDlgItem(box, scrolling_box_text_id), GWL_STYLE);
            close_box(box);
        }});
    EXPECT_TRUE(seen.scrolling);
    EXPECT_EQ(seen.title, L"错误");
    EXPECT_TRUE(same_text(seen.text, report.shown));
    EXPECT_EQ(seen.icon, LoadIconW(nullptr, IDI_ERROR));
    EXPECT_NE(edit_style & WS_VSCROLL, 0);
    EXPECT_NE(edit_style & ES_READONLY, 0);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(window().root, MONITOR_DEFAULTTONEAREST), &monitor);
    EXPECT_GE(seen.bounds.left, monitor.rcWork.left);
    EXPECT_GE(seen.bounds.top, monitor.rcWork.top);
    EXPECT_LE(seen.bounds.right, monitor.rcWork.right);
    EXPECT_LE(seen.bounds.bottom, monitor.rcWork.bottom);
}

// Each box as the core hands it over (make_box: a NUL there becomes U+FFFD, since the system's
// box and the edit control would end the text at it). Short text gets the system's box; many
// lines, or one line longer than any box should grow for, the scrolling box, its text whole.
TEST(boxes, short_text_gets_the_system_box_and_a_nul_hides_nothing) {
    struct box_case {
        const char* name;
        std::string message;
        bool scrolling;
        std::wstring shown;
    };
    const report_text thirty = long_report(30);
    std::string one_long_line = "打包失败！ ";
    std::wstring one_long_line_shown = L"打包失败！ ";
    for (int piece = 0; piece < 140; ++piece) {
        one_long_line += "找不到模块 no module ";
        one_long_line_shown += L"找不到模块 no module ";
    }
    ASSERT_GT(one_long_line_shown.size(), 2100u);
    const std::vector<box_case> cases{
        {"short", "发生错误：\nshort", false, L"发生错误：\nshort"},
        {"short with a NUL", "打包失败！\nbefore\0after"s, false, L"打包失败！\nbefore\uFFFDafter"},
        {"many lines with a NUL", thirty.message + "a\0b"s, true, thirty.shown + L"a\uFFFDb"},
        {"one line of over 2000 characters", one_long_line, true, one_long_line_shown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const box error_box = make_box(box_kind::error, "错误", c.message);
        seen_box seen;
        act([&] { show_box(window().root, error_box.kind, error_box.title, error_box.message); },
            {[&](HWND box) {
                seen = read_box_now(box);
                close_box(box);
            }});
        EXPECT_EQ(seen.scrolling, c.scrolling);
        EXPECT_TRUE(same_text(seen.text, c.shown));
    }
}

TEST(boxes, enter_and_escape_close_the_scrolling_box) {
    for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        SCOPED_TRACE(key);
        bool closed_by_key = false;
        act([&] { show_box(window().root, box_kind::error, "错误", long_message(60)); },
            {[&](HWND box) {
                post_key(focused_control(), key);
                closed_by_key = closes(box);
                if (!closed_by_key) {
                    close_box(box);
                }
            }});
        EXPECT_TRUE(closed_by_key);
    }
}

TEST(boxes, ctrl_c_copies_the_whole_message_or_the_selection) {
    const report_text report = long_report(60);
    std::wstring whole;
    std::wstring selection;
    act([&] { show_box(window().root, box_kind::error, "错误", report.message); }, {[&](HWND box) {
            // Nothing selected, focus on the OK button: the whole box.
            whole = clipboard_after([] { PostMessageW(focused_control(), WM_CHAR, 0x03, 1); });
            // Part of the text selected in the edit (below the heading): only that part.
            const HWND text = GetDlgItem(box, scrolling_box_text_id);
            SendMessageW(text, EM_SETSEL, 0, 4);
            selection = clipboard_after([text] { PostMessageW(text, WM_CHAR, 0x03, 1); });
            close_box(box);
        }});
    EXPECT_TRUE(same_text(whole, copy_form(L"错误", report.shown, ok_text() + L"   ")));
    EXPECT_EQ(selection, L"第 1 ");
}

// A syntax error as the tool reports it: a line of code with Chinese in it, and under it a caret
// at the column of the character it points at, each Chinese character two columns wide.
constexpr const char* caret_report = "  File \"/tmp/脚本.py\", line 1\n"
                                     "    x = '中文，字' + )\n"
                                     "                     ^\n"
                                     "SyntaxError: invalid syntax\n";
constexpr const wchar_t* code_line = L"    x = '中文，字' + )";
constexpr const wchar_t* caret_line = L"                     ^";

std::wstring with_crlf(const std::wstring& text) {
    std::wstring shown;
    for (const wchar_t c : text) {
        shown += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
    }
    return shown;
}

std::wstring face_of(HFONT font) {
    LOGFONTW logical{};
    GetObjectW(font, sizeof(logical), &logical);
    return logical.lfFaceName;
}

// Where a character of the report stands across the report control, in its client pixels: the
// edit control says so itself; the text view draws each line as GetTabbedTextExtent measures it.
int x_of(HWND report, const std::wstring& text, std::size_t line_start, std::size_t column) {
    if (class_of(report) == L"Edit") {
        return static_cast<short>(
            LOWORD(SendMessageW(report, EM_POSFROMCHAR, line_start + column, 0)));
    }
    const HDC dc = GetDC(report);
    const HGDIOBJ previous =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(report, WM_GETFONT, 0, 0)));
    const DWORD extent =
        GetTabbedTextExtentW(dc, text.data() + line_start, static_cast<int>(column), 0, nullptr);
    SelectObject(dc, previous);
    ReleaseDC(report, dc);
    return LOWORD(extent);
}

// In every failure box, short or long, the tool's report is set in a fixed-pitch font in which
// the caret stands under the character it points at, after Chinese ones too; the heading stays
// in the message font. Even a short report is in the program's own box: the system's has one
// font. Ctrl+C copies the whole box as before.
TEST(boxes, a_tools_report_keeps_its_columns) {
    struct column_case {
        const char* name;
        std::string before; // report lines before the syntax error
    };
    std::string many;
    for (int line = 1; line <= 300; ++line) {
        many += "INFO: 第 " + std::to_string(line) + " 步\n";
    }
    const std::vector<column_case> cases{
        {"short report", ""},
        {"long report", many},
        {"report too long for an edit control", std::string(300 * 1024, 'x') + "\n"},
    };
    for (const column_case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = "打包失败！\n" + c.before + caret_report;
        seen_box seen;
        int code_x = -1;
        int caret_x = -1;
        int line_x = -1;
        std::wstring heading_face;
        std::wstring report_face;
        bool report_keeps_columns = false;
        std::wstring whole;
        act(
            [&] {
                show_box(window().root, box_kind::error, "错误", message, box_buttons::ok,
                         box_text::tool_report);
            },
            {[&](HWND box) {
                seen = read_box_now(box);
                const HWND report = GetDlgItem(box, scrolling_box_text_id);
                const std::wstring text = text_of(report);
                const std::size_t code = text.find(code_line);
                const std::size_t caret = text.find(caret_line);
                ASSERT_NE(code, std::wstring::npos);
                ASSERT_NE(caret, std::wstring::npos);
                const std::size_t column = std::wstring_view(caret_line).find(L'^');
                code_x = x_of(report, text, code, std::wstring_view(code_line).find(L')'));
                caret_x = x_of(report, text, caret, column);
                line_x = x_of(report, text, caret, 0);
                const auto font = reinterpret_cast<HFONT>(SendMessageW(report, WM_GETFONT, 0, 0));
                report_face = face_of(font);
                report_keeps_columns = keeps_columns(report, font);
                heading_face = face_of(reinterpret_cast<HFONT>(
                    SendMessageW(GetDlgItem(box, scrolling_box_heading_id), WM_GETFONT, 0, 0)));
                whole = clipboard_after([] { PostMessageW(focused_control(), WM_CHAR, 0x03, 1); });
                close_box(box);
            }});
        EXPECT_TRUE(seen.scrolling) << "the program's own box";
        EXPECT_EQ(caret_x, code_x) << "the caret under its ')'";
        std::cout << c.name << ": caret x " << caret_x << ", ')' x " << code_x << ", report in "
                  << to_utf8(report_face) << "\n";
        EXPECT_GT(caret_x, line_x) << "the caret is well into its line";
        EXPECT_TRUE(report_keeps_columns) << to_utf8(report_face);
        EXPECT_EQ(heading_face, face_of(create_message_font(dpi_of(window().root)).get()));
        EXPECT_NE(report_face, heading_face);
        EXPECT_TRUE(
            same_text(whole, copy_form(L"错误", with_crlf(to_utf16(message)), ok_text() + L"   ")));
    }
}

// The program's own box speaks the system's language, as the system's box does: 确定 in Chinese.
TEST(boxes, the_scrolling_box_has_the_system_boxs_button) {
    std::vector<std::wstring> buttons;
    const auto read_button = [&](HWND box) {
        buttons.push_back(text_of(GetDlgItem(box, IDOK)));
        close_box(box);
    };
    act([&] { show_box(window().root, box_kind::error, "错误", "发生错误：\nshort"); },
        {read_button});
    act([&] { show_box(window().root, box_kind::error, "错误", long_message(60)); }, {read_button});
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_FALSE(buttons[0].empty());
    EXPECT_EQ(buttons[1], buttons[0]);
    if (GetACP() == 936) {
        EXPECT_EQ(buttons[1], L"确定");
    }
}

// Which lines of the box's scrolling text are in sight: the first, and how many fit.
struct lines_in_sight {
    std::size_t first = 0;
    std::size_t rows = 0;
    std::size_t count = 0; // lines in all, the empty one after the last line break included
};

// The edit control and the text view answer alike.
lines_in_sight lines_of_view(HWND text) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0));
    RECT client{};
    GetClientRect(text, &client);
    const auto rows =
        static_cast<std::size_t>(client.bottom / text_metrics_of(text, font).tmHeight);
    return {static_cast<std::size_t>(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0)), rows,
            static_cast<std::size_t>(SendMessageW(text, EM_GETLINECOUNT, 0, 0))};
}

void press_ctrl_home() {
    std::array<INPUT, 4> inputs{};
    const std::array<std::pair<WORD, DWORD>, 4> keys{
        {{VK_CONTROL, 0}, {VK_HOME, 0}, {VK_HOME, KEYEVENTF_KEYUP}, {VK_CONTROL, KEYEVENTF_KEYUP}}};
    for (std::size_t at = 0; at < keys.size(); ++at) {
        inputs[at].type = INPUT_KEYBOARD;
        inputs[at].ki.wVk = keys[at].first;
        inputs[at].ki.dwFlags = keys[at].second;
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// A report ends with its cause: the box opens on its last line, with 打包失败！ in sight above
// it as the heading, and the scroll bar and Ctrl+Home lead back to its first line. Both forms:
// the edit control, and the text view for a report too long for one.
TEST(boxes, a_long_report_opens_at_its_end_below_its_heading) {
    struct form_case {
        const char* name;
        int lines;
        const wchar_t* text_class;
    };
    const std::vector<form_case> cases{{"edit control", 400, L"Edit"},
                                       {"text view", 8000, text_view_class}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const report_text report = long_report(c.lines);
        ASSERT_EQ(report.shown.size() > std::size_t{256} * 1024,
                  std::wstring_view(c.text_class) == text_view_class);
        std::wstring text_class;
        std::wstring heading;
        bool heading_above = false;
        bool heading_whole = false;
        lines_in_sight at_opening;
        std::wstring last_line_shown;
        std::size_t first_after_scroll_bar = 1;
        bool first_after_ctrl_home = false;
        std::wstring copied;
        act([&] { show_box(window().root, box_kind::error, "错误", report.message); },
            {[&](HWND box) {
                const HWND text = GetDlgItem(box, scrolling_box_text_id);
                const HWND title = GetDlgItem(box, scrolling_box_heading_id);
                text_class = class_of(text);
                if (title != nullptr && IsWindowVisible(title)) {
                    heading = text_of(title);
                    RECT over{};
                    RECT under{};
                    GetWindowRect(title, &over);
                    GetWindowRect(text, &under);
                    heading_above = over.bottom <= under.top && over.left == under.left;
                    const auto font =
                        reinterpret_cast<HFONT>(SendMessageW(title, WM_GETFONT, 0, 0));
                    heading_whole =
                        text_extent_of(title, font, heading.c_str()).cx <= over.right - over.left;
                }
                at_opening = lines_of_view(text);
                // The last line of the report, the one before the empty line after it.
                if (text_class == L"Edit") {
                    std::array<wchar_t, 512> line{};
                    line[0] = static_cast<wchar_t>(line.size());
                    const auto length = SendMessageW(text, EM_GETLINE, at_opening.count - 2,
                                                     reinterpret_cast<LPARAM>(line.data()));
                    last_line_shown.assign(line.data(), static_cast<std::size_t>(length));
                }
                // Nothing is selected: Ctrl+C copies the whole box.
                copied = clipboard_after([] { PostMessageW(focused_control(), WM_CHAR, 0x03, 1); });
                SendMessageW(text, WM_VSCROLL, SB_TOP, 0);
                first_after_scroll_bar = lines_of_view(text).first;
                SendMessageW(text, WM_VSCROLL, SB_BOTTOM, 0);
                // A click into the text gives it the keyboard; then Ctrl+Home.
                PostMessageW(text, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
                PostMessageW(text, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
                press_ctrl_home();
                // Keys pressed on the keyboard arrive in their own time.
                first_after_ctrl_home = wait_on([text] { return lines_of_view(text).first == 0; },
                                                "Ctrl+Home to bring the first line into sight");
                close_box(box);
            }});
        EXPECT_EQ(text_class, c.text_class);
        EXPECT_EQ(heading, L"打包失败！");
        EXPECT_TRUE(heading_above) << "the heading must stand above the scrolling text";
        EXPECT_TRUE(heading_whole) << "the heading must not be cut short";
        // In sight at opening: the report's last line (before the empty one after it).
        EXPECT_GT(at_opening.first, 0u);
        EXPECT_LE(at_opening.first, at_opening.count - 2);
        EXPECT_LT(at_opening.count - 2, at_opening.first + at_opening.rows);
        if (std::wstring_view(c.text_class) != text_view_class) {
            EXPECT_EQ(last_line_shown, L"第 " + std::to_wstring(c.lines) + shown_report_line);
        }
        EXPECT_EQ(first_after_scroll_bar, 0u);
        EXPECT_TRUE(first_after_ctrl_home) << "Ctrl+Home must lead to the first line";
        // The whole message, its heading too, in the system box's copy form.
        EXPECT_TRUE(same_text(copied, copy_form(L"错误", report.shown, ok_text() + L"   ")));
    }
}

} // namespace
} // namespace exe_packer::win32::testing

namespace exe_packer::win32::testing {
namespace {

// A box with 打开所在文件夹 beside 确定, short (the program's own box in the system box's look)
// and long (the scrolling box): 确定 first with the focus, and each way of answering it gives
// the answer it should. Enter presses the focused button.
TEST(boxes, a_box_with_the_open_folder_button_answers_with_the_button_pressed) {
    enum class how { click_ok, click_open_folder, enter, escape, tab_then_enter };
    struct answer_case {
        const char* name;
        how pressed;
        box_answer expected;
    };
    const std::vector<answer_case> answers{
        {"确定 clicked", how::click_ok, box_answer::ok},
        {"打开所在文件夹 clicked", how::click_open_folder, box_answer::open_folder},
        {"Enter", how::enter, box_answer::ok},
        {"Esc", how::escape, box_answer::ok},
        {"Tab, then Enter", how::tab_then_enter, box_answer::open_folder},
    };
    struct message_case {
        const char* name;
        std::string message;
        bool scrolling;
    };
    const std::vector<message_case> messages{
        {"short", "打包成功！", false},
        {"long", long_message(60), true},
    };
    for (const message_case& m : messages) {
        for (const answer_case& a : answers) {
            SCOPED_TRACE(std::string(m.name) + ", " + a.name);
            seen_box seen;
            box_answer answered = box_answer::ok;
            bool focus_moved = true;
            act(
                [&] {
                    answered = show_box(window().root, box_kind::information, "成功", m.message,
                                        box_buttons::ok_and_open_folder);
                },
                {[&](HWND box) {
                    seen = read_box_now(box);
                    const std::vector<HWND> buttons = buttons_of(box);
                    if (buttons.size() != 2) {
                        close_box(box); // the test fails on the buttons seen
                        return;
                    }
                    switch (a.pressed) {
                    case how::click_ok:
                        PostMessageW(buttons[0], BM_CLICK, 0, 0);
                        break;
                    case how::click_open_folder:
                        PostMessageW(buttons[1], BM_CLICK, 0, 0);
                        break;
                    case how::enter:
                        post_key(focused_control(), VK_RETURN);
                        break;
                    case how::escape:
                        post_key(focused_control(), VK_ESCAPE);
                        break;
                    case how::tab_then_enter:
                        post_key(focused_control(), VK_TAB);
                        focus_moved = wait_on([&] { return focused_control() == buttons[1]; },
                                              "Tab to bring the focus to 打开所在文件夹");
                        post_key(focused_control(), VK_RETURN);
                        break;
                    }
                    if (!closes(box)) {
                        close_box(box);
                    }
                }});
            EXPECT_EQ(seen.scrolling, m.scrolling);
            ASSERT_EQ(seen.buttons.size(), 2u);
            EXPECT_EQ(seen.buttons[1], L"打开所在文件夹");
            EXPECT_EQ(seen.focused, seen.buttons[0]) << "确定 must have the focus";
            EXPECT_TRUE(focus_moved) << "Tab did not reach 打开所在文件夹";
            EXPECT_EQ(answered, a.expected);
        }
    }
}

// Ctrl+C copies the whole box with both buttons on their line, as the system's box does for
// two: each button's text and three spaces. The scrolling box's report still copies its
// selection alone.
TEST(boxes, ctrl_c_copies_a_box_with_both_buttons) {
    const report_text report = long_report(60);
    struct copy_case {
        const char* name;
        std::string message;
        std::wstring shown;
    };
    const std::vector<copy_case> cases{
        {"short",
         "打包成功，但生成的程序启动时会出错：\n找不到 a.py 导入的模块：no_such_module_xyz",
         L"打包成功，但生成的程序启动时会出错：\r\n找不到 a.py 导入的模块：no_such_module_xyz"},
        {"long", report.message, report.shown}};
    for (const copy_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring copied;
        act(
            [&] {
                show_box(window().root, box_kind::warning, "警告", c.message,
                         box_buttons::ok_and_open_folder);
            },
            {[&](HWND box) {
                copied = clipboard_after([] { PostMessageW(focused_control(), WM_CHAR, 0x03, 1); });
                close_box(box);
            }});
        EXPECT_TRUE(
            same_text(copied, copy_form(L"警告", c.shown, ok_text() + L"   打开所在文件夹   ")));
    }
}

} // namespace
} // namespace exe_packer::win32::testing
