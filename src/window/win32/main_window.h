// The main window root: three labelled path fields with their browse buttons and the start
// button, laid out in a grid that follows the window's DPI.
#pragma once

#include <array>
#include <windows.h>

namespace exe_packer::win32 {

struct main_window_controls {
    HWND root = nullptr;
    std::array<HWND, 3> labels{};
    std::array<HWND, 3> entries{}; // py_file_path, icon_file_path, output_dir_path
    std::array<HWND, 3> browse_buttons{};
    HWND start_button = nullptr;
};

// Registers the window class (once) and creates root with its widgets, not yet shown.
// Throws system_failure when it cannot.
HWND create_main_window(HINSTANCE instance);

// The controls of a window made by create_main_window.
main_window_controls controls_of(HWND root);

// Runs the event loop until root has been closed; returns the quit code.
int run_message_loop(HWND root);

} // namespace exe_packer::win32
