// The real program opening at 100 %, 150 % and 200 % (96, 144 and 192 DPI, Wine's LogPixels),
// and with a larger message font: at its first size every control lies inside the window, in
// the locale the suite runs in.
#include "packaging/window_layout.h"
#include "platform/dpi_metrics.h"
#include "program_process.h"
#include "window/main_window.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <vector>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

// A setting of the user's that Wine gives the programs started while this lives, the old value
// put back afterwards.
class scoped_user_setting {
public:
    scoped_user_setting(const wchar_t* key, const wchar_t* name, DWORD type, const void* value,
                        DWORD size)
        : key_(key), name_(name), type_(type) {
        DWORD old_size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, nullptr, nullptr, &old_size) ==
            ERROR_SUCCESS) {
            old_.emplace(old_size, std::byte{});
            RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_ANY, nullptr, old_->data(),
                         &old_size);
        }
        set_ = RegSetKeyValueW(HKEY_CURRENT_USER, key, name, type, value, size) == ERROR_SUCCESS;
    }
    scoped_user_setting(const scoped_user_setting&) = delete;
    scoped_user_setting& operator=(const scoped_user_setting&) = delete;
    ~scoped_user_setting() {
        if (old_) {
            RegSetKeyValueW(HKEY_CURRENT_USER, key_, name_, type_, old_->data(),
                            static_cast<DWORD>(old_->size()));
        } else {
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key_, name_);
        }
    }
    [[nodiscard]] bool set() const { return set_; }

private:
    const wchar_t* key_;
    const wchar_t* name_;
    DWORD type_;
    std::optional<std::vector<std::byte>> old_;
    bool set_ = false;
};

BOOL CALLBACK collect_child(HWND child, LPARAM parameter) {
    reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
    return TRUE;
}

// Where window lies in root's client area.
RECT place_in(HWND root, HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    MapWindowPoints(nullptr, root, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

// What one start of the program was given: Wine's DPI, and how many times the usual height
// the message font is.
struct start_case {
    UINT dpi;
    int font_scale;
};

void PrintTo(const start_case& c, std::ostream* out) {
    *out << c.dpi << " DPI, message font x" << c.font_scale;
}

TEST(window_at_dpi, opens_with_every_control_inside_it) {
    // Coordinates as the program has them, not scaled for a test that knows nothing of DPI.
    const DPI_AWARENESS_CONTEXT previous =
        SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    // The last one, a message font twice as tall as the system's (a user's larger text), is
    // more than 530 by 220 can hold: there the grid decides the size.
    const std::vector<start_case> cases{{96, 1}, {144, 1}, {192, 1}, {96, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c));
        std::optional<program_process> program;
        {
            const DWORD dpi = c.dpi;
            const scoped_user_setting pixels(L"Control Panel\\Desktop", L"LogPixels", REG_DWORD,
                                             &dpi, sizeof(dpi));
            LOGFONTW font = metrics.lfMessageFont;
            font.lfHeight *= c.font_scale;
            const scoped_user_setting message_font(L"Control Panel\\Desktop\\WindowMetrics",
                                                   L"MessageFont", REG_BINARY, &font, sizeof(font));
            ASSERT_TRUE(pixels.set() && message_font.set());
            // It reads both as it starts; once its window is up, the settings can go.
            program.emplace();
        }
        const HWND root = program->root();

        std::vector<HWND> controls;
        EnumChildWindows(root, collect_child, reinterpret_cast<LPARAM>(&controls));
        ASSERT_EQ(controls.size(), 11u);
        RECT client{};
        GetClientRect(root, &client);
        // (Wine answers GetDpiForWindow for another process's window with the caller's DPI;
        // the size tells instead.)
        ASSERT_GE(client.right, scale_for_dpi(layout::window_width, c.dpi))
            << "the program did not open at this DPI";
        for (const HWND control : controls) {
            SCOPED_TRACE(GetDlgCtrlID(control));
            const RECT place = place_in(root, control);
            EXPECT_GT(place.right, place.left);
            EXPECT_GE(place.left, 0);
            EXPECT_GE(place.top, 0);
            EXPECT_LE(place.right, client.right);
            EXPECT_LE(place.bottom, client.bottom);
        }

        // The wanted size, or the grid's where it needs more: the browse buttons with their
        // padding end the widest row, the status line with its padding the last one.
        LONG right = 0;
        for (const int browse : {browse_button_id(0), browse_button_id(1), browse_button_id(2)}) {
            right = std::max(right, place_in(root, program->control(browse)).right);
        }
        const RECT status = place_in(root, program->control(status_line_id));
        const layout::extent grid{
            static_cast<int>(right) + scale_for_dpi(layout::browse_padding.horizontal, c.dpi),
            static_cast<int>(status.bottom) +
                scale_for_dpi(layout::status_padding.vertical + layout::status_padding.extra_bottom,
                              c.dpi)};
        const layout::extent wanted{scale_for_dpi(layout::window_width, c.dpi),
                                    scale_for_dpi(layout::window_height, c.dpi)};
        const layout::extent expected = layout::first_window_size(wanted, grid);
        EXPECT_EQ(client.right, expected.width);
        EXPECT_EQ(client.bottom, expected.height);
        if (c.font_scale > 1) {
            EXPECT_GT(grid.width, wanted.width) << "the larger font did not reach the program";
        }
        std::printf("%u DPI, message font x%d: client %ld x %ld, the grid needs %d x %d\n", c.dpi,
                    c.font_scale, client.right, client.bottom, grid.width, grid.height);

        PostMessageW(root, WM_CLOSE, 0, 0);
        EXPECT_EQ(program->wait_for_exit(), std::optional<DWORD>(0));
    }
    SetThreadDpiAwarenessContext(previous);
}

} // namespace
} // namespace exe_packer::win32::testing
