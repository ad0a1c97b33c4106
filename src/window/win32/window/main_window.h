// The main window root: three labelled path fields with their browse buttons, the start button
// and the status line, laid out in a grid that follows the window's DPI.
#pragma once

#include "packaging/window_layout.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <windows.h>

namespace exe_packer::win32 {
class taskbar_progress;
class window_run;
} // namespace exe_packer::win32

namespace exe_packer::win32 {

inline constexpr const wchar_t* root_class_name = L"exe-packer.root";

// The controls' ids, as a dialog numbers its controls: a path row's field and browse button
// are numbered from their base by the row's index in layout::path_rows.
inline constexpr int path_field_id_base = 100;
inline constexpr int browse_button_id_base = 110;
inline constexpr int start_packing_id = 120;
inline constexpr int status_line_id = 130;

constexpr int path_field_id(std::size_t row) {
    return path_field_id_base + static_cast<int>(row);
}

constexpr int browse_button_id(std::size_t row) {
    return browse_button_id_base + static_cast<int>(row);
}

// One path row of the grid: its label, its path field and its browse button.
struct path_row_controls {
    HWND label = nullptr;
    HWND path = nullptr;
    HWND browse = nullptr;
};

struct main_window_controls {
    HWND root = nullptr;
    // Top to bottom, in the order of layout::path_rows.
    std::array<path_row_controls, layout::path_rows.size()> path_rows{};
    HWND start_packing_button = nullptr;
    HWND status_line = nullptr;
};

// Registers the window class (once) and creates root with its widgets, not yet shown.
// Throws system_failure when it cannot.
HWND create_main_window(HINSTANCE instance);

// The controls of a window made by create_main_window.
main_window_controls controls_of(HWND root);

// The progress on the taskbar button of a window made by create_main_window.
taskbar_progress* taskbar_progress_of(HWND root);

// root is busy with run until the run is over (window_run::woken), or until root is closed,
// which stops it.
void start_run(HWND root, std::unique_ptr<window_run> run);

// Whether root is busy with a run now.
bool is_busy(HWND root);

// The run root is busy with, if any: the message loop waits for it (message_loop.h).
window_run* run_of(HWND root);

// The message loop woke for handles()[signalled] of root's run, or for its time (none).
void run_woken(HWND root, std::optional<std::size_t> signalled);

} // namespace exe_packer::win32
