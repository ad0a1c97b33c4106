// The main window as it stands after start-up: title, size, texts, grid and tab order.
#include "control_places.h"
#include "packaging/window_layout.h"
#include "platform/dpi_metrics.h"
#include "platform/text_conversion.h"
#include "platform/text_metrics.h"
#include "ui_driver.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace exe_packer::win32::testing {
namespace {

int px(int value) {
    return scale_for_dpi(value, dpi_of(window().root));
}

int centre_y(const RECT& r) {
    return (r.top + r.bottom) / 2;
}

TEST(main_window, shows_its_title_texts_and_empty_fields) {
    EXPECT_EQ(text_of(window().root), L"Python 转 EXE 打包器");
    const auto& w = window();
    EXPECT_EQ(text_of(w.path_rows[0].label), L"选择 .py 文件：");
    EXPECT_EQ(text_of(w.path_rows[1].label), L"选择图标文件：");
    EXPECT_EQ(text_of(w.path_rows[2].label), L"选择导出目录：");
    for (const path_row_controls& row : w.path_rows) {
        EXPECT_EQ(text_of(row.browse), L"浏览");
    }
    EXPECT_EQ(text_of(w.start_packing_button), L"开始打包");
    // Each test leaves the fields as it found them, so they are still empty here.
    for (const path_row_controls& row : w.path_rows) {
        EXPECT_EQ(text_of(row.path), L"");
    }
}

// What the grid of a window needs, from where its controls lie: the browse buttons end the
// widest row, with their padding after them, and the status line ends the last row, with its
// padding below it.
layout::extent grid_need(const std::array<RECT, 3>& browse, const RECT& status, UINT dpi) {
    LONG right = 0;
    for (const RECT& button : browse) {
        right = std::max(right, button.right);
    }
    return {static_cast<int>(right) + scale_for_dpi(layout::browse_padding.horizontal, dpi),
            static_cast<int>(status.bottom) +
                scale_for_dpi(layout::status_padding.vertical + layout::status_padding.extra_bottom,
                              dpi)};
}

TEST(main_window, opens_at_530_by_220_scaled_unless_its_grid_needs_more) {
    const auto& w = window();
    RECT client{};
    GetClientRect(w.root, &client);
    const std::array<RECT, 3> browse = places_of_rows().browse;
    const layout::extent wanted{px(layout::window_width), px(layout::window_height)};
    const layout::extent expected = layout::first_window_size(
        wanted, grid_need(browse, place_of(w.status_line), dpi_of(w.root)));
    EXPECT_EQ(client.right - client.left, expected.width);
    EXPECT_EQ(client.bottom - client.top, expected.height);
}

// Every control inside the client area, and every text inside its control, in the locale and
// the font the suite runs in.
TEST(main_window, clips_nothing) {
    const auto& w = window();
    RECT client{};
    GetClientRect(w.root, &client);
    std::vector<HWND> controls{w.start_packing_button, w.status_line};
    for (const path_row_controls& row : w.path_rows) {
        controls.insert(controls.end(), {row.label, row.path, row.browse});
    }
    for (const HWND control : controls) {
        SCOPED_TRACE(to_utf8(text_of(control)));
        const RECT place = place_of(control);
        EXPECT_GE(place.left, client.left);
        EXPECT_GE(place.top, client.top);
        EXPECT_LE(place.right, client.right);
        EXPECT_LE(place.bottom, client.bottom);
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        const std::wstring text = text_of(control);
        if (!text.empty()) {
            const SIZE extent = text_extent_of(control, font, text.c_str());
            EXPECT_GE(place.right - place.left, extent.cx);
            EXPECT_GE(place.bottom - place.top, extent.cy);
        }
    }
}

TEST(main_window, controls_sit_in_a_grid_with_padding_on_both_sides) {
    const auto& w = window();
    const auto [label, entry, browse] = places_of_rows();
    const RECT start = place_of(w.start_packing_button);

    // Column 0 is as wide as its widest label and both paddings; labels hug its right edge.
    int widest_label = 0;
    for (const RECT& r : label) {
        widest_label = std::max<int>(widest_label, r.right - r.left);
    }
    const int column1_left = widest_label + 2 * px(10);
    for (std::size_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(label[row].right, column1_left - px(10));
        EXPECT_GE(label[row].left, px(10));
        // Entries fill column 1 with no horizontal padding; buttons have 10 on each side.
        EXPECT_EQ(entry[row].left, column1_left);
        EXPECT_EQ(browse[row].left, entry[row].right + px(10));
        // Every widget of a row is centred on the row.
        EXPECT_NEAR(centre_y(label[row]), centre_y(entry[row]), 1);
        EXPECT_NEAR(centre_y(browse[row]), centre_y(entry[row]), 1);
    }
    // Rows stack from the top: each as tall as its tallest widget and both paddings.
    const int row_height =
        std::max<int>(entry[0].bottom - entry[0].top, browse[0].bottom - browse[0].top) +
        2 * px(10);
    EXPECT_EQ(std::min(entry[0].top, browse[0].top), px(10));
    EXPECT_EQ(centre_y(entry[1]) - centre_y(entry[0]), row_height);
    EXPECT_EQ(centre_y(entry[2]) - centre_y(entry[1]), row_height);
    // The start button is centred under the entries, 20 below the last row.
    EXPECT_NEAR((start.left + start.right) / 2, (entry[2].left + entry[2].right) / 2, 1);
    EXPECT_EQ(start.top, 3 * row_height + px(20));
}

// At rest the status line is empty, so the window looks as it did before it had one. It has a
// row of its own under the start button, in the entries' column and as wide as they are, one
// line of the font tall, with the window's edge kept off below it.
TEST(main_window, has_an_empty_status_line_under_the_start_button) {
    const auto& w = window();
    EXPECT_EQ(text_of(w.status_line), L"");
    EXPECT_EQ(class_of(w.status_line), L"Static");
    const LONG_PTR style = GetWindowLongPtrW(w.status_line, GWL_STYLE);
    EXPECT_NE(style & SS_ENDELLIPSIS, 0) << "a long line must be elided, not clipped";
    EXPECT_NE(style & SS_NOPREFIX, 0) << "an & of the tool's would become a mnemonic";
    EXPECT_NE(style & WS_VISIBLE, 0);

    const RECT status = place_of(w.status_line);
    const RECT entry = place_of(w.path_rows[2].path);
    const RECT start = place_of(w.start_packing_button);
    EXPECT_EQ(status.left, entry.left);
    EXPECT_EQ(status.right, entry.right);
    EXPECT_EQ(status.top, start.bottom + px(layout::start_padding.vertical));
    const auto font = reinterpret_cast<HFONT>(SendMessageW(w.status_line, WM_GETFONT, 0, 0));
    const SIZE line = text_extent_of(w.status_line, font, L"正在打包…");
    EXPECT_GE(status.bottom - status.top, line.cy);
    EXPECT_LT(status.bottom - status.top, 2 * line.cy) << "one line only";
    RECT client{};
    GetClientRect(w.root, &client);
    EXPECT_EQ(client.bottom - status.bottom, px(layout::status_padding.extra_bottom));
}

// 50 average characters at the grid's own width, which is the window's least: a wider window
// (530 wide, where the grid needs less) gives them more.
TEST(main_window, entries_are_fifty_average_characters_wide) {
    const auto& w = window();
    RECT outer{};
    GetWindowRect(w.root, &outer);
    const auto resize = [&](int width) {
        SetWindowPos(w.root, nullptr, 0, 0, width, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    const int fifty = fifty_average_characters(w.path_rows[0].path);
    ASSERT_GT(fifty, 0);
    EXPECT_GE(entry_text_width(w.path_rows[0].path), fifty);
    resize(1); // as small as it can be: its grid
    EXPECT_EQ(entry_text_width(w.path_rows[0].path), fifty);
    // All three the same width; a text of 50 average letters fits without scrolling.
    for (const HWND other : {w.path_rows[1].path, w.path_rows[2].path}) {
        EXPECT_EQ(place_of(other).right - place_of(other).left,
                  place_of(w.path_rows[0].path).right - place_of(w.path_rows[0].path).left);
    }
    resize(outer.right - outer.left);
}

TEST(main_window, every_control_uses_the_message_font) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0,
                                           dpi_of(window().root)));
    const auto& w = window();
    for (const HWND control : {w.path_rows[0].label, w.path_rows[1].path, w.path_rows[2].browse,
                               w.start_packing_button}) {
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr);
        LOGFONTW used{};
        ASSERT_NE(GetObjectW(font, sizeof(used), &used), 0);
        EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(metrics.lfMessageFont.lfFaceName));
        EXPECT_EQ(used.lfHeight, metrics.lfMessageFont.lfHeight);
    }
}

TEST(main_window, tab_order_is_creation_order_and_labels_name_their_fields) {
    const auto& w = window();
    const std::array<HWND, 7> order{
        w.path_rows[0].path, w.path_rows[0].browse, w.path_rows[1].path,   w.path_rows[1].browse,
        w.path_rows[2].path, w.path_rows[2].browse, w.start_packing_button};
    for (std::size_t index = 0; index < order.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_NE(GetWindowLongPtrW(order[index], GWL_STYLE) & WS_TABSTOP, 0);
        EXPECT_EQ(GetNextDlgTabItem(w.root, order[index], FALSE),
                  order[(index + 1) % order.size()]);
    }
    // The status line is read, never tabbed to.
    EXPECT_EQ(GetWindowLongPtrW(w.status_line, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_EQ(GetNextDlgTabItem(w.root, w.start_packing_button, FALSE), w.path_rows[0].path);
    for (const path_row_controls& row : w.path_rows) {
        // A screen reader names an edit after the static text just before it.
        EXPECT_EQ(GetWindow(row.label, GW_HWNDNEXT), row.path);
        EXPECT_EQ(GetWindowLongPtrW(row.label, GWL_STYLE) & WS_TABSTOP, 0);
    }
}

// Other programs (and these tests, from another process) find the controls by their ids, as in
// a dialog: a row's field and browse button by the row, top to bottom.
TEST(main_window, each_control_has_its_id) {
    const auto& w = window();
    constexpr std::array<int, 3> field_ids{100, 101, 102};
    constexpr std::array<int, 3> browse_ids{110, 111, 112};
    for (std::size_t row = 0; row < w.path_rows.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(GetDlgCtrlID(w.path_rows[row].path), field_ids.at(row));
        EXPECT_EQ(GetDlgCtrlID(w.path_rows[row].browse), browse_ids.at(row));
        EXPECT_EQ(GetDlgItem(w.root, path_field_id(row)), w.path_rows[row].path);
        EXPECT_EQ(GetDlgItem(w.root, browse_button_id(row)), w.path_rows[row].browse);
    }
    EXPECT_EQ(GetDlgCtrlID(w.start_packing_button), 120);
    EXPECT_EQ(GetDlgCtrlID(w.status_line), 130);
}

TEST(main_window, follows_a_change_of_dpi) {
    const auto& w = window();
    const UINT before = dpi_of(w.root);
    const auto change_to = [&](UINT dpi) {
        RECT suggested{0, 0, scale_for_dpi(layout::window_width, dpi),
                       scale_for_dpi(layout::window_height, dpi)};
        AdjustWindowRectExForDpi(&suggested, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
        OffsetRect(&suggested, 40 - suggested.left, 40 - suggested.top);
        SendMessageW(w.root, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
    };
    const UINT larger = before * 3 / 2;
    change_to(larger);

    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, larger));
    LOGFONTW used{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.path_rows[0].path, WM_GETFONT, 0, 0)),
               sizeof(used), &used);
    EXPECT_EQ(used.lfHeight, metrics.lfMessageFont.lfHeight);
    // The paddings grow with the DPI: 10 becomes 15 at one and a half times 96.
    int widest_label = 0;
    for (const HWND label : {w.path_rows[0].label, w.path_rows[1].label, w.path_rows[2].label}) {
        widest_label = std::max<int>(widest_label, place_of(label).right - place_of(label).left);
    }
    EXPECT_EQ(place_of(w.path_rows[0].path).left, widest_label + 2 * scale_for_dpi(10, larger));
    EXPECT_EQ(place_of(w.path_rows[0].browse).left,
              place_of(w.path_rows[0].path).right + scale_for_dpi(10, larger));
    // (The window takes the suggested rectangle; its frame stays at the real DPI here, so its
    // client size at the made-up DPI is not checked.)

    change_to(before);
    RECT client{};
    GetClientRect(w.root, &client);
    EXPECT_EQ(client.right, scale_for_dpi(layout::window_width, before));
    EXPECT_EQ(place_of(w.path_rows[0].browse).left,
              place_of(w.path_rows[0].path).right + scale_for_dpi(10, before));
}

} // namespace
} // namespace exe_packer::win32::testing
