/*
 * Shows or removes indeterminate progress on a window's taskbar button. running_ holds the wanted
 * state, and taskbar_ stays empty until on_button_created has made the shell object. show_running
 * may come first: the state is kept and applied once the object exists.
 */
#include "window/taskbar_progress.h"

#include <array>
#include <cwchar>

namespace exe_packer::win32 {
namespace {

// Without allocating: it is also called on the way out of a run that failed.
void tell_debugger(const wchar_t* what, HRESULT status) noexcept {
    std::array<wchar_t, 128> line{};
    std::swprintf(line.data(), line.size(), L"%ls: 0x%08lX\n", what,
                  static_cast<unsigned long>(status));
    OutputDebugStringW(line.data());
}

} // namespace

UINT taskbar_button_created_message() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

void taskbar_progress::on_button_created(HWND root) {
    root_ = root;
    // Dropping the old object first leaves taskbar_ empty if a step below fails, so show_running
    // then skips the shell.
    taskbar_.reset();
    com_ptr<ITaskbarList3> made;
    HRESULT status = CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_ITaskbarList3, made.put_void());
    if (FAILED(status)) {
        tell_debugger(L"the taskbar object cannot be made", status);
        return;
    }
    // The interface needs HrInit before its other methods, so taskbar_ is set only once this
    // succeeds.
    status = made->HrInit();
    if (FAILED(status)) {
        tell_debugger(L"the taskbar object cannot be set up", status);
        return;
    }
    taskbar_ = made;
    if (running_) {
        apply();
    }
}

void taskbar_progress::show_running(bool running) noexcept {
    running_ = running;
    if (taskbar_) {
        apply();
    }
}

void taskbar_progress::apply() const noexcept {
    const HRESULT status =
        taskbar_->SetProgressState(root_, running_ ? TBPF_INDETERMINATE : TBPF_NOPROGRESS);
    if (FAILED(status)) {
        tell_debugger(L"the taskbar button's progress cannot be set", status);
    }
}

} // namespace exe_packer::win32
