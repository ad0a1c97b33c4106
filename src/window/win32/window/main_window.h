// The main window root: three labelled path fields with their browse buttons and the start
// button, laid out in a grid that follows the window's DPI.
#pragma once

#include <array>
#include <windows.h>

namespace exe_packer::win32 {

inline constexpr const wchar_t* root_class_name = L"exe-packer.root";

// The controls' ids: the entries and browse buttons of rows 0 to 2, and the start button.
inline constexpr int first_entry_id = 100;
inline constexpr int first_browse_id = 110;
inline constexpr int start_button_id = 120;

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
