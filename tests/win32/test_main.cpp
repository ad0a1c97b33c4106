// The entry of each Windows test program: one process, one real main window for all of its
// tests (Wine starts slowly), COM and the program's own controls set up as the program sets
// them up.
#include "controls/text_view.h"
#include "packing_window.h"
#include "platform/com_apartment.h"
#include "ui_driver.h"

#include <gtest/gtest.h>

namespace exe_packer::win32::testing {
namespace {

main_window_controls the_window;

} // namespace

const main_window_controls& window() {
    return the_window;
}

} // namespace exe_packer::win32::testing

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    const exe_packer::win32::com_apartment apartment;
    exe_packer::win32::register_text_view_class();
    const exe_packer::win32::main_window& made =
        exe_packer::win32::create_packing_window(GetModuleHandleW(nullptr));
    exe_packer::win32::testing::the_window = made.controls;
    HWND root = made.controls.root;
    ShowWindow(root, SW_SHOWNORMAL);
    UpdateWindow(root);
    exe_packer::win32::testing::drain_messages();
    const int status = RUN_ALL_TESTS();
    DestroyWindow(root);
    return status;
}
