// The taskbar button of the main window shows that a build is going: progress in its
// indeterminate state while the tool runs, nothing otherwise. The shell says when the button
// exists (the TaskbarButtonCreated message); until then, or where the taskbar object cannot be
// made at all, the button shows nothing and the build goes on as ever.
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

private:
    void apply() const noexcept;

    HWND root_ = nullptr;
    com_ptr<ITaskbarList3> taskbar_;
    bool running_ = false;
};

} // namespace exe_packer::win32
