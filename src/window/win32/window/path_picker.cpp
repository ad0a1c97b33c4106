#include "window/path_picker.h"

#include "boxes/message_boxes.h"
#include "packaging/outcome.h"
#include "packaging/system_error.h"
#include "platform/com_ptr.h"
#include "platform/text_conversion.h"
#include "window/path_field.h"

#include <exception>
#include <memory>
#include <shobjidl.h>

namespace exe_packer::win32 {
namespace {

struct task_memory_free {
    void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

std::wstring filter_patterns(const layout::file_filter& filter) {
    std::string patterns;
    for (const std::string_view pattern : filter.patterns) {
        // Semicolons go only between patterns: *.a and *.b give *.a;*.b.
        if (!patterns.empty()) {
            patterns.push_back(';');
        }
        patterns.append(pattern);
    }
    return to_utf16(patterns);
}

HRESULT configure(IFileOpenDialog& dialog, const layout::path_row& row) {
    FILEOPENDIALOGOPTIONS options = 0;
    if (const HRESULT status = dialog.GetOptions(&options); FAILED(status)) {
        return status;
    }
    options |= FOS_FORCEFILESYSTEM;
    if (row.picker == layout::picker_kind::choose_directory) {
        options |= FOS_PICKFOLDERS;
    } else {
        options |= FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
    }
    if (const HRESULT status = dialog.SetOptions(options); FAILED(status)) {
        return status;
    }
    if (row.filter == nullptr) {
        return S_OK;
    }
    // spec only points into these two strings, so they must live until SetFileTypes returns.
    const std::wstring name = to_utf16(row.filter->name);
    const std::wstring patterns = filter_patterns(*row.filter);
    const COMDLG_FILTERSPEC spec{name.c_str(), patterns.c_str()};
    return dialog.SetFileTypes(1, &spec);
}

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

} // namespace

picked_path pick_path(HWND owner, const layout::path_row& row) {
    com_ptr<IFileOpenDialog> dialog;
    HRESULT status = CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_IFileOpenDialog, dialog.put_void());
    if (FAILED(status)) {
        return {status, {}};
    }
    if (status = configure(*dialog.get(), row); FAILED(status)) {
        return {status, {}};
    }
    // Cancelling also ends here, as a failed status that the caller tells apart by its code.
    if (status = dialog->Show(owner); FAILED(status)) {
        return {status, {}};
    }
    com_ptr<IShellItem> item;
    if (status = dialog->GetResult(item.put()); FAILED(status)) {
        return {status, {}};
    }
    wchar_t* path = nullptr;
    status = item->GetDisplayName(SIGDN_FILESYSPATH, &path);
    // Takes ownership before the check, so the path is freed on each return and if the copy below
    // throws.
    const std::unique_ptr<wchar_t, task_memory_free> owner_of_path(path);
    if (FAILED(status) || path == nullptr) {
        return {FAILED(status) ? status : E_UNEXPECTED, {}};
    }
    return {S_OK, std::wstring(path)};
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

} // namespace exe_packer::win32
