// While a child runs, root keeps painting but takes no input, as an owner under a modal dialog:
// disabled, with the busy cursor over it.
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
    bool is_input_for_window(const MSG& message) const;

private:
    HWND root_;
    bool was_enabled_;
};

// Whether root is inside a busy_window scope (its window procedure shows the busy cursor).
bool is_busy(HWND root);

} // namespace exe_packer::win32
