// The main window root: three labelled path fields with their browse buttons and the start
// button, laid out in a grid that follows the window's DPI.
#pragma once

#include <array>
#include <windows.h>

namespace exe_packer::win32 {
class taskbar_progress;
struct action_state;
} // namespace exe_packer::win32

namespace exe_packer::win32 {

inline constexpr const wchar_t* root_class_name = L"exe-packer.root";

// The controls' ids, as a dialog numbers its controls.
inline constexpr int py_file_path_id = 100;
inline constexpr int icon_file_path_id = 101;
inline constexpr int output_dir_path_id = 102;
inline constexpr int select_py_file_id = 110;
inline constexpr int select_icon_file_id = 111;
inline constexpr int select_output_dir_id = 112;
inline constexpr int start_packing_id = 120;
inline constexpr int status_line_id = 130;

struct main_window_controls {
    HWND root = nullptr;
    HWND py_file_label = nullptr;
    HWND py_file_path = nullptr;
    HWND select_py_file_button = nullptr;
    HWND icon_file_label = nullptr;
    HWND icon_file_path = nullptr;
    HWND select_icon_file_button = nullptr;
    HWND output_dir_label = nullptr;
    HWND output_dir_path = nullptr;
    HWND select_output_dir_button = nullptr;
    HWND start_packing_button = nullptr;
    HWND status_line = nullptr;
};

// One path row of the grid: its label, its path field and its browse button.
struct path_row_controls {
    HWND label = nullptr;
    HWND path = nullptr;
    HWND browse = nullptr;
};

// The three path rows, top to bottom, in the order of layout::path_rows.
std::array<path_row_controls, 3> path_rows_of(const main_window_controls& controls);

// Registers the window class (once) and creates root with its widgets, not yet shown.
// Throws system_failure when it cannot.
HWND create_main_window(HINSTANCE instance);

// The controls of a window made by create_main_window.
main_window_controls controls_of(HWND root);

// The progress on the taskbar button of a window made by create_main_window.
taskbar_progress* taskbar_progress_of(HWND root);

// The action a window made by create_main_window runs now, if any.
action_state* action_state_of(HWND root);

// Runs the event loop until root has been closed; returns the quit code.
int run_message_loop(HWND root);

} // namespace exe_packer::win32
