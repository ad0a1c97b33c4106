// While the tool runs, the window is busy: it keeps painting but takes no input, as an owner
// under a modal dialog: disabled, with the busy cursor over it. Every mouse and key message for
// it and its controls is dropped, posted ones included. Only a request to close the window gets
// through (its close button, Alt+F4, WM_CLOSE and SC_CLOSE as the taskbar and Task Manager send
// them), to whoever made it busy, who ends the run; the window itself stays until the action
// is over. Everything is undone when the busy_window goes out of scope.
#pragma once

#include <functional>
#include <optional>
#include <windows.h>

namespace exe_packer::win32 {

struct action_state;

class busy_window {
public:
    // root: a window made by create_main_window. on_close is called for each request to close
    // root while the busy_window exists.
    busy_window(HWND root, std::function<void()> on_close);
    busy_window(const busy_window&) = delete;
    busy_window& operator=(const busy_window&) = delete;
    busy_window(busy_window&&) = delete;
    busy_window& operator=(busy_window&&) = delete;
    ~busy_window();

    // Handles the messages that have arrived, as the main loop would, but for input to root:
    // Alt+F4 there asks root to close, anything else is dropped. A request to quit is kept and
    // made again once the window is no longer busy, for the main loop.
    void handle_messages();

private:
    HWND root_;
    action_state& action_;
    bool was_enabled_;
    std::optional<int> quit_code_;
};

// Whether root is busy now.
bool is_busy(HWND root);

// Whether a WM_SETCURSOR that root gets while it is disabled reports a press of the left mouse
// button on its close button: a disabled window gets no mouse messages of its own, only this.
bool is_close_button_press(HWND root, LPARAM set_cursor_lparam);

} // namespace exe_packer::win32
