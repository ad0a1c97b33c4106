// While a child runs, root keeps painting but takes no input, as an owner under a modal dialog:
// disabled, with the busy cursor over it. Only a request to close it still counts.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

class busy_window {
public:
    explicit busy_window(HWND root);
    busy_window(const busy_window&) = delete;
    busy_window& operator=(const busy_window&) = delete;
    ~busy_window();

    // True for mouse and key messages meant for root or one of its controls: they are dropped
    // while the window is busy, posted ones included.
    [[nodiscard]] bool is_input_for_window(const MSG& message) const;

    // True for Alt+F4 on root or one of its controls: the keyboard's way to close the window,
    // which a disabled window would otherwise never see.
    [[nodiscard]] bool is_close_keystroke(const MSG& message) const;

private:
    HWND root_;
    bool was_enabled_;
};

// Whether root is inside a busy_window scope (its window procedure shows the busy cursor).
bool is_busy(HWND root);

// Whether a WM_SETCURSOR that root gets while it is disabled reports a press of the left mouse
// button on its close button: a disabled window gets no mouse messages of its own, only this.
bool is_close_button_press(HWND root, LPARAM set_cursor_lparam);

} // namespace exe_packer::win32
