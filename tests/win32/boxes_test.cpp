// The box for long messages: all of the text, inside the work area, closed by Enter and Esc,
// copied whole by Ctrl+C; and the system's box for short ones.
#include "clipboard_reader.h"
#include "message_boxes.h"
#include "scrolling_message_box.h"
#include "ui_driver.h"
#include "wide_text.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace exe_packer::win32::testing {
namespace {

using namespace std::string_literals;

std::string long_message(int lines) {
    std::string text = "打包失败！\n";
    for (int line = 1; line <= lines; ++line) {
        text += "第 " + std::to_string(line) +
                " 行: a line of the tool's report, long enough "
                "to wrap when the box is narrow\n";
    }
    return text;
}

bool wait_until_closed(HWND box) {
    for (int wait = 0; wait < 300 && IsWindow(box); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !IsWindow(box);
}

void post_key(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

TEST(boxes, long_text_gets_the_scrolling_box_inside_the_work_area) {
    const std::string message = long_message(400);
    seen_box seen;
    LONG_PTR edit_style = 0;
    act([&] { show_box(window().root, box_kind::error, "错误", message); }, {[&](HWND box) {
            seen = read_box_now(box);
            edit_style = GetWindowLongPtrW(GetDlgItem(box, scrolling_box_text_id), GWL_STYLE);
            close_box(box);
        }});
    EXPECT_TRUE(seen.scrolling);
    EXPECT_EQ(seen.title, L"错误");
    EXPECT_EQ(seen.text, with_crlf_line_ends(to_utf16(message)));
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

TEST(boxes, short_text_gets_the_system_box_and_a_nul_hides_nothing) {
    struct case_ {
        std::string message;
        bool scrolling;
        std::wstring shown;
    };
    const std::string long_with_nul = long_message(30) + "a\0b"s;
    const std::vector<case_> cases{
        {"发生错误：\nshort", false, L"发生错误：\nshort"},
        {"打包失败！\nbefore\0after"s, false, L"打包失败！\nbefore\uFFFDafter"},
        {long_with_nul, true, with_crlf_line_ends(to_utf16(long_message(30))) + L"a\uFFFDb"},
    };
    for (const auto& c : cases) {
        seen_box seen;
        act([&] { show_box(window().root, box_kind::error, "错误", c.message); }, {[&](HWND box) {
                seen = read_box_now(box);
                close_box(box);
            }});
        EXPECT_EQ(seen.scrolling, c.scrolling);
        EXPECT_EQ(seen.text, c.shown);
    }
}

TEST(boxes, enter_and_escape_close_the_scrolling_box) {
    for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        SCOPED_TRACE(key);
        bool closed_by_key = false;
        act([&] { show_box(window().root, box_kind::error, "错误", long_message(60)); },
            {[&](HWND box) {
                post_key(focused_control(), key);
                closed_by_key = wait_until_closed(box);
                if (!closed_by_key) {
                    close_box(box);
                }
            }});
        EXPECT_TRUE(closed_by_key);
    }
}

TEST(boxes, ctrl_c_copies_the_whole_message_or_the_selection) {
    const std::string message = long_message(60);
    std::wstring whole;
    std::wstring selection;
    act([&] { show_box(window().root, box_kind::error, "错误", message); }, {[&](HWND box) {
            // Nothing selected, focus on the OK button: the whole message.
            empty_clipboard();
            PostMessageW(focused_control(), WM_CHAR, 0x03, 1);
            whole = clipboard_once_filled();
            // Part of the text selected in the edit: only that part.
            const HWND text = GetDlgItem(box, scrolling_box_text_id);
            SendMessageW(text, EM_SETSEL, 0, 4);
            empty_clipboard();
            PostMessageW(text, WM_CHAR, 0x03, 1);
            selection = clipboard_once_filled();
            close_box(box);
        }});
    EXPECT_NE(whole.find(L"错误\r\n"), std::wstring::npos) << to_utf8(whole);
    EXPECT_NE(whole.find(with_crlf_line_ends(to_utf16(message))), std::wstring::npos);
    EXPECT_EQ(selection, with_crlf_line_ends(to_utf16(message)).substr(0, 4));
}

} // namespace
} // namespace exe_packer::win32::testing
