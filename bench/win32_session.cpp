#include "win32_session.h"

#include "controls/text_view.h"
#include "measure.h"
#include "packing_window.h"
#include "window/message_loop.h"

#include <atomic>
#include <stdexcept>
#include <thread>

namespace exe_packer::bench {

std::wstring variable(const wchar_t* name) {
    wchar_t value[32768] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 32768);
    return std::wstring(value, length);
}

void pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

HWND box_over(HWND root) {
    struct search {
        HWND root;
        HWND found = nullptr;
    } wanted{root};
    EnumThreadWindows(
        GetWindowThreadProcessId(root, nullptr),
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& wanted = *reinterpret_cast<search*>(parameter);
            if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == wanted.root) {
                wanted.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

std::int64_t time_to_box(HWND root, const std::function<void()>& action,
                         const std::function<void(HWND box)>& on_box) {
    std::atomic<bool> done{false};
    std::atomic<std::int64_t> shown{-1};
    std::thread watcher([&] {
        while (!done) {
            if (const HWND box = box_over(root); box != nullptr && shown < 0) {
                shown = now_ns();
                // Give the box its first paint before it goes.
                RedrawWindow(box, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                if (on_box) {
                    on_box(box);
                }
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
            Sleep(1);
        }
    });
    const std::int64_t pressed = now_ns();
    action();
    // The run goes on in the program's own message loop after the press; its box comes from
    // there, its modal loop running inside until the watcher closes it.
    win32::run_message_loop_while_busy(root);
    done = true;
    watcher.join();
    pump();
    if (shown < 0) {
        throw std::runtime_error("the run ended without a box");
    }
    return shown - pressed;
}

window_in_process::window_in_process()
    : root(win32::create_packing_window(GetModuleHandleW(nullptr)).controls.root) {
    win32::register_text_view_class();
    ShowWindow(root, SW_SHOWNORMAL);
    UpdateWindow(root);
    pump();
    controls = win32::main_window_of(root)->controls;
    SendMessageW(controls.path_rows[0].path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"app.py"));
    SendMessageW(controls.path_rows[1].path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    SendMessageW(controls.path_rows[2].path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"dist"));
}

window_in_process::~window_in_process() {
    DestroyWindow(root);
}

void put_stand_in_first() {
    const std::wstring exe = EXE_PACKER_STAND_IN_EXE;
    const std::wstring dir = exe.substr(0, exe.find_last_of(L"\\/"));
    SetEnvironmentVariableW(L"PATH", (dir + L";" + variable(L"PATH")).c_str());
}

} // namespace exe_packer::bench
