/*
 * Keeps what the taskbar button should show apart from what it was last told. Calls to
 * show_running and show_progress record the wanted state first and reach the button through
 * apply() only when a taskbar object exists. Progress reported before then is therefore not lost:
 * on_button_created replays it.
 */
#include "window/taskbar_progress.h"

#include <algorithm>
#include <array>
#include <cmath>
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
    taskbar_.reset();
    com_ptr<ITaskbarList3> made;
    HRESULT status = CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_ITaskbarList3, made.put_void());
    if (FAILED(status)) {
        tell_debugger(L"the taskbar object cannot be made", status);
        return;
    }
    status = made->HrInit();
    if (FAILED(status)) {
        tell_debugger(L"the taskbar object cannot be set up", status);
        return;
    }
    // Kept only once HrInit has succeeded; after a failure taskbar_ stays empty and later calls
    // just record.
    taskbar_ = made;
    // The new object has been told nothing, so apply() must send even an unchanged state.
    shown_ = false;
    if (running_) {
        apply();
    }
}

void taskbar_progress::show_running(bool running) noexcept {
    running_ = running;
    // Back to indeterminate and zero, or the next build would start from the last one's value.
    stepped_ = false;
    value_ = 0;
    if (taskbar_) {
        apply();
    }
}

void taskbar_progress::show_progress(int step, double fraction) noexcept {
    stepped_ = step > 0;
    const auto value = static_cast<ULONGLONG>(std::max(0.0, std::floor(fraction * full)));
    // Never falls within a build and stops at 999: a fraction of 0.4567 gives 456, a later 0.3
    // leaves it there.
    value_ = std::max(value_, std::min(value, full - 1));
    if (taskbar_ && running_) {
        apply();
    }
}

// Tells the button only what changed, so that its progress never flickers back.
void taskbar_progress::apply() noexcept {
    const TBPFLAG state =
        !running_ ? TBPF_NOPROGRESS : (stepped_ ? TBPF_NORMAL : TBPF_INDETERMINATE);
    if (!shown_ || state != shown_state_ || (state == TBPF_NORMAL && value_ != shown_value_)) {
        HRESULT status = S_OK;
        if (!shown_ || state != shown_state_) {
            status = taskbar_->SetProgressState(root_, state);
        }
        if (SUCCEEDED(status) && state == TBPF_NORMAL) {
            status = taskbar_->SetProgressValue(root_, value_, full);
            shown_value_ = value_;
        }
        if (FAILED(status)) {
            tell_debugger(L"the taskbar button's progress cannot be set", status);
        }
        // Noted even after a failure, so a refused state is not sent again at each call.
        shown_state_ = state;
        shown_ = true;
    }
}

} // namespace exe_packer::win32
