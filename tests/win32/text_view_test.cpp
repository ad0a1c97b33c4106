// A report too long for an edit control opens in the program's own text view: all of the text,
// scrolled by the wheel, the keys and the scroll bar, selected with the mouse and copied with
// Ctrl+C.
#include "boxes/message_boxes.h"
#include "boxes/scrolling_message_box.h"
#include "clipboard_reader.h"
#include "control_classes.h"
#include "platform/text_metrics.h"
#include "ui_driver.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace exe_packer::win32::testing {
namespace {

// A failure report of short numbered lines, long enough to go past the edit control: as the
// core hands it over (UTF-8, LF), and the lines the view shows below its heading, spelled out.
struct report_text {
    std::string message;
    std::vector<std::wstring> lines;
};

report_text long_report(int lines) {
    report_text report{"打包失败！\n", {}};
    for (int line = 1; line <= lines; ++line) {
        const std::string number = std::to_string(line);
        report.message.append("第 ").append(number).append(" 行 INFO: building step ");
        report.message.append(number).append("\n");
        const std::wstring shown_number = std::to_wstring(line);
        std::wstring& shown = report.lines.emplace_back(L"第 ");
        shown.append(shown_number).append(L" 行 INFO: building step ").append(shown_number);
    }
    report.lines.emplace_back(); // after the last line break
    return report;
}

// The lines joined by CR LF, as the view holds them.
std::wstring joined(const std::vector<std::wstring>& lines, std::size_t from, std::size_t count) {
    std::wstring text;
    for (std::size_t at = from; at < from + count; ++at) {
        text += (at > from ? L"\r\n" : L"") + lines[at];
    }
    return text;
}

std::size_t top_line(HWND view) {
    return static_cast<std::size_t>(SendMessageW(view, EM_GETFIRSTVISIBLELINE, 0, 0));
}

SCROLLINFO vertical_scroll_of(HWND view) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(view, SB_VERT, &info);
    return info;
}

// Keys pressed on the keyboard, as the system delivers them to the focused window: each of
// held goes down, then key is pressed and released, then held is let go.
void press_keys(std::initializer_list<WORD> held, WORD key) {
    std::vector<INPUT> inputs;
    const auto add = [&](WORD code, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = code;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (const WORD code : held) {
        add(code, false);
    }
    add(key, false);
    add(key, true);
    for (const WORD code : held) {
        add(code, true);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// What Ctrl+C on the keyboard puts on the clipboard, once every key before it has been taken.
std::wstring copied_by_keyboard() {
    return clipboard_after([] { press_keys({VK_CONTROL}, 'C'); });
}

std::wstring copied_after(HWND view, WPARAM character) {
    return clipboard_after([&] { PostMessageW(view, WM_CHAR, character, 1); });
}

TEST(text_view, a_report_too_long_for_an_edit_control_is_all_there_and_scrolls) {
    struct report_case {
        const char* name;
        std::string message;
        std::wstring shown; // the heading, CR LF and the view's text
        std::size_t lines;  // as the view shows them
    };
    // The headline stands above the view as the box's heading; the view holds the rest.
    const report_text many = long_report(10000);
    const std::vector<report_case> cases{
        // 10,000 lines, and the empty line after the last line break.
        {"many lines", many.message, L"打包失败！\r\n" + joined(many.lines, 0, many.lines.size()),
         10001},
        // One line of 300,000 characters, shown in pieces of 1,024.
        {"one long line", "打包失败！\n" + std::string(300000, 'x'),
         L"打包失败！\r\n" + std::wstring(300000, L'x'), 293},
    };
    UINT wheel_lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheel_lines, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        seen_box seen;
        std::wstring view_class;
        std::size_t lines = 0;
        std::size_t top_after_wheel = 0;
        std::size_t top_after_page_down = 0;
        SCROLLINFO at_bottom{};
        std::size_t top_at_bottom = 0;
        std::size_t top_at_opening = 0;
        SCROLLINFO at_opening{};
        act([&] { show_box(window().root, box_kind::error, "错误", c.message); }, {[&](HWND box) {
                seen = read_box_now(box);
                const HWND view = GetDlgItem(box, scrolling_box_text_id);
                view_class = class_of(view);
                lines = static_cast<std::size_t>(SendMessageW(view, EM_GETLINECOUNT, 0, 0));
                top_at_opening = top_line(view);
                at_opening = vertical_scroll_of(view);
                // From the top, the caret there too, a page down and a turn of the wheel.
                SendMessageW(view, EM_SETSEL, 0, 0);
                SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
                SendMessageW(view, WM_KEYDOWN, VK_NEXT, 1);
                top_after_page_down = top_line(view);
                SendMessageW(view, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
                top_after_wheel = top_line(view);
                SendMessageW(view, WM_VSCROLL, SB_BOTTOM, 0);
                at_bottom = vertical_scroll_of(view);
                top_at_bottom = top_line(view);
                close_box(box);
            }});
        EXPECT_EQ(view_class, text_view_class);
        EXPECT_TRUE(seen.scrolling);
        EXPECT_TRUE(same_text(seen.text, c.shown));
        EXPECT_EQ(lines, c.lines);
        // It opens at the end of the report.
        EXPECT_EQ(top_at_opening, c.lines - at_opening.nPage);
        // A page down keeps one line of the page before in sight.
        EXPECT_EQ(top_after_page_down, at_bottom.nPage - 1);
        EXPECT_EQ(top_after_wheel, top_after_page_down + wheel_lines);
        EXPECT_EQ(at_bottom.nMax + 1, static_cast<int>(c.lines));
        EXPECT_EQ(top_at_bottom, c.lines - at_bottom.nPage);
        EXPECT_EQ(at_bottom.nPos, static_cast<int>(top_at_bottom));
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(window().root, MONITOR_DEFAULTTONEAREST), &monitor);
        EXPECT_LE(seen.bounds.bottom, monitor.rcWork.bottom);
        EXPECT_LE(seen.bounds.right, monitor.rcWork.right);
    }
}

// Where the view draws its text: each line's height and the room before its first line and
// letter, from the view's own font.
struct view_geometry {
    explicit view_geometry(HWND view)
        : font(reinterpret_cast<HFONT>(SendMessageW(view, WM_GETFONT, 0, 0))),
          line_height(text_metrics_of(view, font).tmHeight),
          padding(std::max(1, average_character_width(view, font) / 2)) {}

    // The middle of a line in sight, the first being 0.
    [[nodiscard]] int row(int line) const { return padding + line * line_height + line_height / 2; }

    HFONT font;
    int line_height;
    int padding;
};

// A report long enough for the text view, and its lines as the view shows them: all but the
// headline, which is the box's heading.
class text_view_selection : public ::testing::Test {
protected:
    const report_text report = long_report(10000);
    const std::string& message = report.message;
    const std::vector<std::wstring>& lines = report.lines;
};

TEST_F(text_view_selection, the_mouse_selects_and_ctrl_c_copies_the_selection_or_everything) {
    std::wstring within_line;
    std::wstring dragged;
    std::wstring extended;
    std::wstring all;
    std::wstring nothing_selected;
    std::size_t top_after_dragging_below = 0;
    act([&] { show_box(window().root, box_kind::error, "错误", message); }, {[&](HWND box) {
            const HWND view = GetDlgItem(box, scrolling_box_text_id);
            // The box opens at the end of the report; these lines are at its start.
            SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
            const view_geometry geometry(view);
            const auto row = [&](int line) { return geometry.row(line); };
            const int line_height = geometry.line_height;
            // Where the text of the first line reaches after count characters.
            const auto after = [&](std::size_t count) {
                return geometry.padding +
                       text_extent_of(view, geometry.font, lines[0].substr(0, count).c_str()).cx;
            };
            RECT client{};
            GetClientRect(view, &client);
            const int past_the_end = client.right - 1;
            const auto mouse = [&](UINT message, WPARAM keys, int x, int y) {
                SendMessageW(view, message, keys, MAKELPARAM(x, y));
            };

            // From the third character of the first line to the fifth.
            mouse(WM_LBUTTONDOWN, MK_LBUTTON, after(2), row(0));
            mouse(WM_MOUSEMOVE, MK_LBUTTON, after(5), row(0));
            mouse(WM_LBUTTONUP, 0, after(5), row(0));
            within_line = copied_after(view, 0x03);
            // From the start of the first line to past the end of the second.
            mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0, row(0));
            mouse(WM_MOUSEMOVE, MK_LBUTTON, past_the_end, row(1));
            mouse(WM_LBUTTONUP, 0, past_the_end, row(1));
            dragged = copied_after(view, 0x03);
            // Shift+click past the end of the fourth line: from the same start to there.
            mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, past_the_end, row(3));
            mouse(WM_LBUTTONUP, MK_SHIFT, past_the_end, row(3));
            extended = copied_after(view, 0x03);
            // Ctrl+A, then Ctrl+C.
            PostMessageW(view, WM_CHAR, 0x01, 1);
            all = copied_after(view, 0x03);
            // Nothing selected: the whole box, as the system's box copies it.
            SendMessageW(view, EM_SETSEL, static_cast<WPARAM>(-1), 0);
            nothing_selected = copied_after(view, 0x03);
            // Dragging below the view scrolls the text up.
            mouse(WM_LBUTTONDOWN, MK_LBUTTON, 0, row(0));
            mouse(WM_MOUSEMOVE, MK_LBUTTON, 0, client.bottom + line_height);
            top_after_dragging_below = top_line(view);
            mouse(WM_LBUTTONUP, 0, 0, client.bottom + line_height);
            close_box(box);
        }});
    EXPECT_TRUE(same_text(within_line, L"1 行"));
    EXPECT_TRUE(same_text(dragged, L"第 1 行 INFO: building step 1\r\n"
                                   L"第 2 行 INFO: building step 2"));
    EXPECT_TRUE(same_text(extended, joined(lines, 0, 4)));
    EXPECT_TRUE(same_text(all, joined(lines, 0, lines.size())));
    // The whole box, as the system's box copies itself.
    const std::wstring rule = L"---------------------------\r\n";
    const std::wstring ok = GetACP() == 936 ? L"确定" : L"OK";
    EXPECT_TRUE(same_text(nothing_selected, rule + L"错误\r\n" + rule + L"打包失败！\r\n" +
                                                joined(lines, 0, lines.size()) + L"\r\n" + rule +
                                                ok + L"   \r\n" + rule));
    EXPECT_GE(top_after_dragging_below, 1u);
}

TEST_F(text_view_selection, the_keys_move_the_caret_and_shift_extends_the_selection) {
    std::wstring three_lines;
    std::wstring last_letters;
    std::size_t top_at_end = 0;
    std::size_t top_at_start = 0;
    SCROLLINFO at_end{};
    std::wstring after_the_end;
    act([&] { show_box(window().root, box_kind::error, "错误", message); }, {[&](HWND box) {
            const HWND view = GetDlgItem(box, scrolling_box_text_id);
            // The box opens at the end of the report; these lines are at its start.
            SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
            // A click at the start of the second line puts the caret there and the focus here.
            const LPARAM second_line = MAKELPARAM(0, view_geometry(view).row(1));
            SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, second_line);
            SendMessageW(view, WM_LBUTTONUP, 0, second_line);
            press_keys({VK_SHIFT}, VK_DOWN);
            press_keys({VK_SHIFT}, VK_DOWN);
            press_keys({VK_SHIFT}, VK_END);
            three_lines = copied_by_keyboard();
            // Right without Shift ends the selection at its end; Shift+Left takes letters back.
            press_keys({}, VK_RIGHT);
            for (int letter = 0; letter < 3; ++letter) {
                press_keys({VK_SHIFT}, VK_LEFT);
            }
            last_letters = copied_by_keyboard();
            // Ctrl+End goes to the end of the text, Ctrl+Home back to its start.
            press_keys({VK_CONTROL}, VK_END);
            press_keys({VK_SHIFT}, VK_LEFT);
            after_the_end = copied_by_keyboard();
            at_end = vertical_scroll_of(view);
            top_at_end = top_line(view);
            press_keys({VK_CONTROL}, VK_HOME);
            // Nothing is selected now, so this copies the whole box; once it has, the keys before
            // it have been taken.
            clipboard_after([] { press_keys({VK_CONTROL}, 'C'); });
            top_at_start = top_line(view);
            close_box(box);
        }});
    EXPECT_TRUE(same_text(three_lines, L"第 2 行 INFO: building step 2\r\n"
                                       L"第 3 行 INFO: building step 3\r\n"
                                       L"第 4 行 INFO: building step 4"));
    EXPECT_TRUE(same_text(last_letters, L"p 4"));
    // The text ends with a line break: one step back from its end takes the whole CR LF.
    EXPECT_TRUE(same_text(after_the_end, L"\r\n"));
    EXPECT_EQ(top_at_end + at_end.nPage, lines.size());
    EXPECT_EQ(top_at_start, 0u);
}

// A report whose first line has Chinese and characters beyond the BMP (surrogate pairs in
// UTF-16), whose second line is cut into pieces just before a Chinese character, and long
// enough for the view.
struct wide_report {
    std::string message = "打包失败！\n";
    std::wstring shown; // the view's text, CR LF line ends
};

wide_report report_of_wide_characters() {
    wide_report report;
    report.message += "第一行：中文 😀 𝄞 end\n";
    report.shown += L"第一行：中文 \U0001F600 \U0001D11E end\r\n";
    // 1,022 bytes and then 中, whose 3 bytes would cross the cut at 1,024: the piece ends before.
    report.message += std::string(1022, 'x') + "中😀文" + std::string(300, 'y') + "\n";
    report.shown +=
        std::wstring(1022, L'x') + L"中\U0001F600文" + std::wstring(300, L'y') + L"\r\n";
    const report_text rest = long_report(10000);
    report.message += rest.message.substr(rest.message.find('\n') + 1);
    report.shown += joined(rest.lines, 0, rest.lines.size());
    return report;
}

void press_times(int times, std::initializer_list<WORD> held, WORD key) {
    for (int at = 0; at < times; ++at) {
        press_keys(held, key);
    }
}

TEST(text_view, keys_select_whole_characters_of_any_width_and_ctrl_c_copies_exactly_them) {
    const wide_report report = report_of_wide_characters();
    std::wstring emoji_space_clef;
    std::wstring emoji_space;
    std::wstring across_the_cut;
    std::wstring all;
    std::size_t lines = 0;
    act([&] { show_box(window().root, box_kind::error, "错误", report.message); }, {[&](HWND box) {
            const HWND view = GetDlgItem(box, scrolling_box_text_id);
            lines = static_cast<std::size_t>(SendMessageW(view, EM_GETLINECOUNT, 0, 0));
            SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
            const view_geometry geometry(view);
            const auto click = [&](int row) {
                const LPARAM at = MAKELPARAM(0, geometry.row(row));
                SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, at);
                SendMessageW(view, WM_LBUTTONUP, 0, at);
            };
            // Past 第一行：中文 and a space, then the emoji, a space and the clef.
            click(0);
            press_times(7, {}, VK_RIGHT);
            press_times(3, {VK_SHIFT}, VK_RIGHT);
            emoji_space_clef = copied_by_keyboard();
            // One back takes the whole pair of the clef.
            press_keys({VK_SHIFT}, VK_LEFT);
            emoji_space = copied_by_keyboard();
            // The third row is the second piece of the long line: two letters back from its start,
            // and four on, over the cut.
            click(2);
            press_times(2, {}, VK_LEFT);
            press_times(4, {VK_SHIFT}, VK_RIGHT);
            across_the_cut = copied_by_keyboard();
            // Ctrl+A, Ctrl+C on the keyboard.
            press_keys({VK_CONTROL}, 'A');
            all = copied_by_keyboard();
            close_box(box);
        }});
    // 10,000 lines, the first two (the second in two pieces), and the empty line at the end.
    EXPECT_EQ(lines, 10004u);
    EXPECT_TRUE(same_text(emoji_space_clef, L"\U0001F600 \U0001D11E"));
    EXPECT_TRUE(same_text(emoji_space, L"\U0001F600 "));
    EXPECT_TRUE(same_text(across_the_cut, L"xx中\U0001F600")) << "no line end at the cut";
    EXPECT_TRUE(same_text(all, report.shown));
}

} // namespace
} // namespace exe_packer::win32::testing
