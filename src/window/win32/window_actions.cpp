#include "window_actions.h"

#include "boxes/message_boxes.h"
#include "packaging/outcome.h"
#include "packaging/system_error.h"
#include "packaging/window_layout.h"
#include "platform/text_conversion.h"
#include "window/path_field.h"
#include "window/path_picker.h"

#include <cstddef>
#include <exception>

namespace exe_packer::win32 {
namespace {

// A failure the user is told of in the error box: 发生错误： and its description.
void show_error_box(HWND root, std::string_view description) {
    const box error = unexpected_error_box(description);
    try {
        show_box(root, error.kind, error.title, error.message);
    } catch (const std::exception& failure) {
        OutputDebugStringW(to_utf16(failure.what()).c_str());
        show_plainest_box(root, error.title, error.message);
    }
}

// The chosen path replaces the field's whole text. A picker that was cancelled, or that could
// not be opened, leaves the field as it was: what the user typed is never lost to a stray click.
// One that could not be opened says why in the error box.
void select_path(const main_window_controls& controls, std::size_t row) {
    try {
        const picked_path picked = pick_path(controls.root, layout::path_rows[row]);
        if (picked.status == S_OK) {
            store_path(controls.path_rows[row].path, picked.path);
        } else if (picked.status != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
            show_error_box(controls.root, system_description(static_cast<DWORD>(picked.status)));
        }
    } catch (const std::exception& failure) {
        // Out of memory before any box was up, most likely; no exception leaves the window.
        show_error_box(controls.root, failure.what());
    }
}

} // namespace

void select_py_file(const main_window_controls& controls) {
    select_path(controls, 0);
}

void select_icon_file(const main_window_controls& controls) {
    select_path(controls, 1);
}

void select_output_dir(const main_window_controls& controls) {
    select_path(controls, 2);
}

} // namespace exe_packer::win32
