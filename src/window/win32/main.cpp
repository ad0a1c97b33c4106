// exe-packer for Windows: the main window and its event loop.
#include "platform/com_apartment.h"
#include "window/main_window.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    try {
        const exe_packer::win32::com_apartment apartment;
        HWND root = exe_packer::win32::create_main_window(instance);
        ShowWindow(root, show);
        UpdateWindow(root);
        return exe_packer::win32::run_message_loop(root);
    } catch (const std::exception&) {
        // No window system to reach, or no window to show: the program ends without one.
        return 1;
    }
}
