// exe-packer for Windows: the main window and its event loop.
#include "controls/text_view.h"
#include "platform/com_apartment.h"
#include "platform/system_dll_search.h"
#include "platform/text_conversion.h"
#include "window/main_window.h"
#include "window/message_loop.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    try {
        // Before anything else: the first call into user32 or ole32 loads them.
        exe_packer::win32::search_dlls_in_system32_only();
        const exe_packer::win32::com_apartment apartment;
        exe_packer::win32::register_text_view_class();
        HWND root = exe_packer::win32::create_main_window(instance);
        ShowWindow(root, show);
        UpdateWindow(root);
        return exe_packer::win32::run_message_loop(root);
    } catch (const std::exception& failure) {
        // No window system to reach, no window to show, or no way to keep DLLs from the
        // program's folder: the program ends without a window, and a debugger is told why.
        try {
            OutputDebugStringW(exe_packer::win32::to_utf16(failure.what()).c_str());
        } catch (const std::exception&) {
            OutputDebugStringA(failure.what()); // the bytes as they are, when even that fails
        }
        return 1;
    }
}
