// The one action the main window runs at a time, a browse button's or the start button's, as
// its window procedure has to know it.
#pragma once

#include <functional>

namespace exe_packer::win32 {

struct action_state {
    // A button's action is running: the window is not destroyed under its feet.
    bool in_action = false;
    // The window was asked to close meanwhile: it closes once the action is over.
    bool close_requested = false;
    // Set while a run of the tool keeps the window busy (busy_window.h): called for each request
    // to close the window, it ends the run.
    std::function<void()> on_close_while_busy;

    [[nodiscard]] bool busy() const { return static_cast<bool>(on_close_while_busy); }
};

} // namespace exe_packer::win32
