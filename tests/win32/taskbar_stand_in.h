// The shell's taskbar object, stood in for by a class registered in this thread's apartment
// (COM looks there before the registry, and the program loads nothing for it): it records every
// call that sets the button's progress. Wine draws no taskbar progress, and sends no
// TaskbarButtonCreated: the test sends it.
#pragma once

#include "class_stand_in.h"
#include "ui_driver.h"
#include "window/taskbar_progress.h"

#include <atomic>
#include <mutex>
#include <ostream>
#include <shobjidl.h>
#include <vector>

namespace exe_packer::win32::testing {

// One call on the taskbar object: SetProgressState, or SetProgressValue (value is true).
struct taskbar_call {
    HWND window = nullptr;
    bool value = false;
    TBPFLAG state = TBPF_NOPROGRESS; // SetProgressState's
    ULONGLONG done = 0;              // SetProgressValue's
    ULONGLONG total = 0;
    bool operator==(const taskbar_call&) const = default;
};

inline taskbar_call state_call(HWND window, TBPFLAG state) {
    return {window, false, state, 0, 0};
}
inline taskbar_call value_call(HWND window, ULONGLONG done, ULONGLONG total) {
    return {window, true, TBPF_NOPROGRESS, done, total};
}

inline void PrintTo(const taskbar_call& call, std::ostream* out) {
    if (call.value) {
        *out << "SetProgressValue(" << call.window << ", " << call.done << ", " << call.total
             << ')';
    } else {
        *out << "SetProgressState(" << call.window << ", " << static_cast<int>(call.state) << ')';
    }
}

// Records what the program asks of the taskbar; everything else it takes and ignores.
class recording_taskbar final : public ITaskbarList3 {
public:
    explicit recording_taskbar(HRESULT init_result) : init_result_(init_result) {}

    [[nodiscard]] std::vector<taskbar_call> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    [[nodiscard]] int initialised() const { return initialised_; }
    [[nodiscard]] ULONG references() const { return references_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_ITaskbarList || id == IID_ITaskbarList2 ||
            id == IID_ITaskbarList3) {
            *object = static_cast<ITaskbarList3*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives in the test; the count tells whether the window let go of it.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

    HRESULT STDMETHODCALLTYPE HrInit() override {
        ++initialised_;
        return init_result_;
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND window, TBPFLAG state) override {
        const std::lock_guard lock(mutex_);
        calls_.push_back(state_call(window, state));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND window, ULONGLONG done,
                                               ULONGLONG total) override {
        const std::lock_guard lock(mutex_);
        calls_.push_back(value_call(window, done, total));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return S_OK; }

private:
    HRESULT init_result_;
    mutable std::mutex mutex_;
    std::vector<taskbar_call> calls_;
    std::atomic<int> initialised_{0};
    std::atomic<ULONG> references_{0};
};

// Stands in for the taskbar object's class: hands out taskbar, or fails as a system without a
// taskbar would when taskbar is null.
class taskbar_class final : public class_stand_in {
public:
    explicit taskbar_class(recording_taskbar* taskbar)
        : class_stand_in(CLSID_TaskbarList), taskbar_(taskbar) {}

private:
    HRESULT make(REFIID id, void** object) override {
        if (taskbar_ == nullptr) {
            *object = nullptr;
            return REGDB_E_CLASSNOTREG;
        }
        return taskbar_->QueryInterface(id, object);
    }

    recording_taskbar* taskbar_;
};

// The shell's word that root's taskbar button exists, from whichever thread.
inline void announce_taskbar_button() {
    SendMessageW(window().root, taskbar_button_created_message(), 0, 0);
}

// The window lets go of whatever taskbar object it holds: the shell's button is made anew
// where no taskbar object can be made.
inline void let_go_of_the_taskbar() {
    const taskbar_class none(nullptr);
    announce_taskbar_button();
}

} // namespace exe_packer::win32::testing
