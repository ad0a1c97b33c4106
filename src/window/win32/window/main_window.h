// The main window root: three labelled path fields with their browse buttons, the start button
// and the status line, laid out in a grid that follows the window's DPI. All of its state is one
// struct that the window holds; what its start button does is handed down by the layer above.
#pragma once

#include "packaging/window_layout.h"
#include "platform/unique_handle.h"
#include "window/main_window_controls.h"
#include "window/program_icon.h"
#include "window/taskbar_progress.h"
#include "window/window_run.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <windows.h>

namespace exe_packer::win32 {

class file_drop;
struct main_window;

// What the start button does: the packing flow, begun with the window's fields.
using start_packing_action = std::function<void(main_window& window)>;

// The window's state, held by root itself (GWLP_USERDATA) and freed with it in WM_NCDESTROY.
struct main_window {
    main_window();
    main_window(const main_window&) = delete;
    main_window& operator=(const main_window&) = delete;
    main_window(main_window&&) = delete;
    main_window& operator=(main_window&&) = delete;
    ~main_window();

    main_window_controls controls;
    start_packing_action start_packing;
    HINSTANCE instance = nullptr; // where the window's icon comes from
    unique_font font;
    program_icon icon; // set on root at dpi
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    HWND last_focus = nullptr;
    std::unique_ptr<file_drop> drop; // revoked in WM_DESTROY, while root still exists
    layout::extent grid_size{};      // what the grid needs, at dpi; zero until laid out
    taskbar_progress taskbar;        // outlives the run, which shows itself there
    // The run of the tool, while there is one: the window is busy (busy_window.h).
    std::unique_ptr<window_run> run;
    // A button's action is running: the window is not destroyed under its feet.
    bool in_action = false;
    // The window was asked to close meanwhile: it closes once the action is over.
    bool close_requested = false;
    bool owned_by_window = false; // from the end of create_main_window on
};

// Registers the window class (once) and creates root with its widgets, not yet shown. Throws
// system_failure when it cannot.
main_window& create_main_window(HINSTANCE instance, start_packing_action start_packing);

// The state of root, a window made by create_main_window; null once root is gone.
main_window* main_window_of(HWND root);

// window is busy with run until the run is over (window_run::woken), or until the window is
// closed, which stops it.
void start_run(main_window& window, std::unique_ptr<window_run> run);

// The message loop woke for handles()[signalled] of window's run, or for its time (none).
void run_woken(main_window& window, std::optional<std::size_t> signalled);

} // namespace exe_packer::win32
