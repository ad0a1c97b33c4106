// The main window's manners on the desktop: its own icon at the sizes its DPI asks for, never
// smaller than its grid, and a wider window giving the entry column the extra width.
#include "control_places.h"
#include "icon_resource.h"
#include "packaging/window_layout.h"
#include "platform/dpi_metrics.h"
#include "platform/text_conversion.h"
#include "program_process.h"
#include "ui_driver.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace exe_packer::win32::testing {
namespace {

int width_of(const RECT& r) {
    return r.right - r.left;
}

int height_of(const RECT& r) {
    return r.bottom - r.top;
}

// An icon's size and its pixels, 32 bits each, top row first.
struct icon_image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

icon_image image_of(HICON icon) {
    icon_image image;
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return image;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
    image.width = bitmap.bmWidth;
    image.height = bitmap.bmHeight;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    image.pixels.resize(static_cast<std::size_t>(bitmap.bmWidth) *
                        static_cast<std::size_t>(bitmap.bmHeight));
    const HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), image.pixels.data(),
              &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return image;
}

// The image of the program's icon resource at exactly size pixels, read by the system's own
// loader (the file holds 16, 24, 32, 48 and 256).
icon_image resource_image(int size) {
    const auto icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                                    MAKEINTRESOURCEW(EXE_PACKER_ICON_ID),
                                                    IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    icon_image image = image_of(icon);
    DestroyIcon(icon);
    return image;
}

void change_dpi(UINT dpi) {
    RECT suggested{0, 0, scale_for_dpi(layout::window_width, dpi),
                   scale_for_dpi(layout::window_height, dpi)};
    AdjustWindowRectExForDpi(&suggested, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
    OffsetRect(&suggested, 40 - suggested.left, 40 - suggested.top);
    SendMessageW(window().root, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
}

// The title bar, the taskbar and Alt+Tab show the window's big and small icons: the program's
// own, drawn at the sizes of the window's DPI, and again at a new DPI.
TEST(window_manners, shows_the_programs_icon_at_its_dpis_sizes) {
    const HWND root = window().root;
    const UINT before = dpi_of(root);
    for (const UINT dpi : {before, before * 3 / 2}) {
        SCOPED_TRACE(dpi);
        if (dpi != before) {
            change_dpi(dpi);
        }
        struct icon_case {
            WPARAM which;
            int size;
        };
        const std::array<icon_case, 2> cases{
            {{ICON_BIG, GetSystemMetricsForDpi(SM_CXICON, dpi)},
             {ICON_SMALL, GetSystemMetricsForDpi(SM_CXSMICON, dpi)}}};
        for (const icon_case& c : cases) {
            SCOPED_TRACE(c.which == ICON_BIG ? "big" : "small");
            const auto icon = reinterpret_cast<HICON>(SendMessageW(root, WM_GETICON, c.which, 0));
            ASSERT_NE(icon, nullptr);
            const icon_image shown = image_of(icon);
            EXPECT_EQ(shown.width, c.size);
            EXPECT_EQ(shown.height, c.size);
            const icon_image expected = resource_image(c.size);
            ASSERT_EQ(expected.width, c.size) << "the icon file has no image of this size";
            EXPECT_TRUE(shown.pixels == expected.pixels) << "not the resource's image";
        }
    }
    change_dpi(before);
}

// The program's file holds the same icon under the same id, so that its window, made by the
// same code, shows it. (Wine answers WM_GETICON sent from another process with nothing, so the
// program's own window cannot be asked.)
TEST(window_manners, the_programs_file_holds_the_icon_its_window_loads) {
    struct module_free {
        void operator()(HMODULE module) const { FreeLibrary(module); }
    };
    const std::unique_ptr<std::remove_pointer_t<HMODULE>, module_free> program(
        LoadLibraryExW(native_path(EXE_PACKER_PROGRAM).c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(program) << "cannot load " << EXE_PACKER_PROGRAM;
    for (const int size : {16, 24, 32, 48, 256}) {
        SCOPED_TRACE(size);
        const auto icon =
            static_cast<HICON>(LoadImageW(program.get(), MAKEINTRESOURCEW(EXE_PACKER_ICON_ID),
                                          IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        const icon_image in_program = image_of(icon);
        DestroyIcon(icon);
        ASSERT_EQ(in_program.width, size);
        EXPECT_TRUE(in_program.pixels == resource_image(size).pixels);
    }
}

// Puts the window's outer size back when the test ends.
class window_size_kept {
public:
    window_size_kept() { GetWindowRect(window().root, &bounds_); }
    window_size_kept(const window_size_kept&) = delete;
    window_size_kept& operator=(const window_size_kept&) = delete;
    ~window_size_kept() { resize(width_of(bounds_), height_of(bounds_)); }

    [[nodiscard]] const RECT& bounds() const { return bounds_; }

    static void resize(int width, int height) {
        SetWindowPos(window().root, nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

private:
    RECT bounds_{};
};

std::vector<HWND> all_controls() {
    const auto& w = window();
    std::vector<HWND> controls;
    for (const path_row_controls& row : w.path_rows) {
        controls.insert(controls.end(), {row.label, row.path, row.browse});
    }
    controls.push_back(w.start_packing_button);
    return controls;
}

// However small it is asked to be, the window keeps room for its whole grid: no control is cut
// off, labels and buttons keep their size, and the entries their 50 average characters.
TEST(window_manners, is_never_smaller_than_its_grid) {
    const window_size_kept kept;
    std::vector<RECT> before;
    for (const HWND control : all_controls()) {
        before.push_back(place_of(control));
    }
    struct size_case {
        const char* name;
        int width;
        int height;
        bool narrower; // than the grid
        bool lower;
    };
    const std::array<size_case, 3> cases{{{"tiny", 40, 30, true, true},
                                          {"narrow", 120, height_of(kept.bounds()), true, false},
                                          {"low", width_of(kept.bounds()), 60, false, true}}};
    for (const size_case& c : cases) {
        SCOPED_TRACE(c.name);
        window_size_kept::resize(c.width, c.height);
        RECT client{};
        GetClientRect(window().root, &client);
        const std::vector<HWND> controls = all_controls();
        for (std::size_t index = 0; index < controls.size(); ++index) {
            SCOPED_TRACE(index);
            const RECT place = place_of(controls[index]);
            EXPECT_GE(place.left, 0);
            EXPECT_GE(place.top, 0);
            EXPECT_LE(place.right, client.right);
            EXPECT_LE(place.bottom, client.bottom);
            EXPECT_EQ(height_of(place), height_of(before[index]));
            if (class_of(controls[index]) == L"Edit") {
                // At its own width, at least, in a window narrower than the grid exactly.
                const int text_width = entry_text_width(controls[index]);
                const int fifty = fifty_average_characters(controls[index]);
                EXPECT_GE(text_width, fifty);
                if (c.narrower) {
                    EXPECT_EQ(text_width, fifty);
                }
            } else {
                EXPECT_EQ(width_of(place), width_of(before[index]));
            }
        }
        // Nothing to spare either: the browse buttons and their padding end the widest row, and
        // the window stops where it says its least size is.
        const UINT dpi = dpi_of(window().root);
        if (c.narrower) {
            EXPECT_EQ(place_of(window().path_rows[0].browse).right +
                          scale_for_dpi(layout::browse_padding.horizontal, dpi),
                      client.right);
        }
        MINMAXINFO limits{};
        SendMessageW(window().root, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        RECT outer{};
        GetWindowRect(window().root, &outer);
        if (c.narrower) {
            EXPECT_EQ(width_of(outer), limits.ptMinTrackSize.x);
        }
        if (c.lower) {
            EXPECT_EQ(height_of(outer), limits.ptMinTrackSize.y);
        }
    }
}

// A wider window gives all its extra width to the entries; labels and buttons keep their size,
// the browse buttons move along, the start button stays centred under the entries. A taller
// one leaves every row where it was, at the top.
TEST(window_manners, widening_stretches_the_entries_and_rows_stay_at_the_top) {
    const window_size_kept kept;
    const auto& w = window();
    const auto [label, entry, browse] = places_of_rows();
    const RECT start = place_of(w.start_packing_button);
    const int extra = scale_for_dpi(200, dpi_of(w.root));
    window_size_kept::resize(width_of(kept.bounds()) + extra, height_of(kept.bounds()) + extra / 2);
    const row_places wide = places_of_rows();
    for (std::size_t row = 0; row < label.size(); ++row) {
        SCOPED_TRACE(row);
        const RECT& wide_label = wide.label[row];
        const RECT& wide_entry = wide.entry[row];
        const RECT& wide_browse = wide.browse[row];
        EXPECT_TRUE(EqualRect(&wide_label, &label[row])) << "a label moved or grew";
        EXPECT_EQ(wide_entry.left, entry[row].left);
        EXPECT_EQ(width_of(wide_entry), width_of(entry[row]) + extra);
        EXPECT_EQ(wide_entry.top, entry[row].top) << "a row moved down";
        EXPECT_EQ(height_of(wide_entry), height_of(entry[row]));
        EXPECT_EQ(wide_browse.left, browse[row].left + extra);
        EXPECT_EQ(width_of(wide_browse), width_of(browse[row]));
        EXPECT_EQ(wide_browse.top, browse[row].top);
    }
    const RECT wide_start = place_of(w.start_packing_button);
    EXPECT_EQ(width_of(wide_start), width_of(start));
    EXPECT_EQ(wide_start.top, start.top);
    const RECT wide_entry = place_of(w.path_rows[1].path);
    const LONG start_centre = (wide_start.left + wide_start.right) / 2;
    const LONG entry_centre = (wide_entry.left + wide_entry.right) / 2;
    EXPECT_LE(std::abs(start_centre - entry_centre), 1) << "the start button is off centre";
}

// Waits until the keyboard focus in another process's window is on control; when it does not
// come there, fails the test naming control and returns false.
bool focus_comes_to(HWND root, HWND control) {
    return wait_on(
        [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof(info);
            return GetGUIThreadInfo(GetWindowThreadProcessId(root, nullptr), &info) &&
                   info.hwndFocus == control;
        },
        "the focus to come to the control of id " + std::to_string(GetDlgCtrlID(control)));
}

void press_key(WORD key) {
    std::array<INPUT, 2> inputs{};
    for (INPUT& input : inputs) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
    }
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// In the real program, as a user does it from the keyboard: Tab through the window to 开始打包,
// then Enter presses it (its fields are empty, so the box asking for a script follows).
TEST(window_manners, enter_on_the_focused_start_button_presses_it) {
    const program_process program;
    const HWND root = program.root();
    SetForegroundWindow(root);
    ASSERT_TRUE(focus_comes_to(root, program.control(path_field_id(0))));
    for (int tab = 0; tab < 6; ++tab) {
        press_key(VK_TAB);
    }
    ASSERT_TRUE(focus_comes_to(root, program.control(start_packing_id)));
    press_key(VK_RETURN);
    // A box of another process: no event of this one tells when it is up.
    const HWND box = wait_for_modal_over(root, most_wait_ms);
    ASSERT_NE(box, nullptr) << "Enter did not press the start button";
    EXPECT_EQ(text_of(box), L"警告");
    EXPECT_EQ(text_of(GetDlgItem(box, 0xFFFF)), L"请选择一个 .py 文件。");
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    PostMessageW(root, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.wait_for_exit(), std::optional<DWORD>(0));
}

} // namespace
} // namespace exe_packer::win32::testing
