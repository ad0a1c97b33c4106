#include "window/window_actions.h"

#include "packaging/outcome.h"
#include "packaging/start_packing.h"
#include "packaging/window_layout.h"
#include "packing_window_host.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"
#include "window/path_field.h"
#include "window/path_picker.h"

#include <exception>

namespace exe_packer::win32 {
namespace {

// The chosen path replaces the field's whole text. A picker that was cancelled, or that could
// not be opened, leaves the field as it was: what the user typed is never lost to a stray click.
void select_path(const main_window_controls& controls, std::size_t row) {
    const picked_path picked = pick_path(controls.root, layout::path_rows[row]);
    if (picked.status == S_OK) {
        store_path(controls.entries[row], picked.path);
        return;
    }
    if (picked.status != HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        // Nothing for the user to do about it; say why for a debugger.
        OutputDebugStringW(to_utf16("the picker could not be shown: " +
                                    describe_system_error(static_cast<DWORD>(picked.status)))
                               .c_str());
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

void start_packing(const main_window_controls& controls) {
    packing_window_host host(controls);
    try {
        exe_packer::start_packing(host);
    } catch (const std::exception& failure) {
        // Even the error box failed; one more try with the plainest box there is.
        const box error = unexpected_error_box(failure.what());
        const std::wstring title = to_utf16(error.title);
        const std::wstring message = to_utf16(error.message);
        if (MessageBoxW(controls.root, message.c_str(), title.c_str(), MB_ICONERROR | MB_OK) == 0) {
            OutputDebugStringW(message.c_str());
        }
    }
}

} // namespace exe_packer::win32
