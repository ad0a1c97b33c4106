// The taskbar button of the main window shows how far a build is: progress in its indeterminate
// state until the tool's first step, then the part done; nothing at rest. The shell says when the
// button exists (the TaskbarButtonCreated message); until then, or where the taskbar object cannot
// be made at all, the button shows nothing and the build goes on as ever.
#pragma once

#include "platform/com_ptr.h"

#include <shobjidl.h>
#include <windows.h>

namespace exe_packer::win32 {

// The message the shell sends a top-level window once its taskbar button exists, and again
// when the taskbar has been made anew (Explorer restarted).
UINT taskbar_button_created_message();

class taskbar_progress {
public:
    // The button of root exists now: makes the taskbar object for it. When that fails, the
    // button keeps showing nothing; a debugger is told why. A build already going shows at once.
    void on_button_created(HWND root);

    // A build starts or ends: the button's progress shows it, when there is a button to show it.
    void show_running(bool running) noexcept;
    // How far the build is: step 0 before the tool's first step (indeterminate), then the part
    // done of full (TBPF_NORMAL).
    void show_progress(int step, double fraction) noexcept;

    // The value the button shows when the whole build is done.
    static constexpr ULONGLONG full = 1000;

private:
    void apply() noexcept;

    HWND root_ = nullptr;
    com_ptr<ITaskbarList3> taskbar_;
    bool running_ = false;
    bool stepped_ = false; // the tool has begun its first step
    ULONGLONG value_ = 0;  // of full
    TBPFLAG shown_state_ = TBPF_NOPROGRESS;
    ULONGLONG shown_value_ = 0;
    bool shown_ = false; // shown_state_ and shown_value_ are on this taskbar object
};

} // namespace exe_packer::win32
