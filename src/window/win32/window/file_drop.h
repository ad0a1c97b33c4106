// Files dragged onto the window from Explorer, or from an X program under Wine, which hands
// such a drop on the same way: an OLE drop target on root, offered CF_HDROP. Onto an entry
// field the first file's full path becomes the field's whole text, whatever it is; anywhere
// else on the window it goes to the field the core's rule picks. Everything else is refused
// with the "no" cursor: a file the rule gives no field, text, a drag that only moves, and every
// drop while the window is busy with a run.
#pragma once

#include "platform/com_ptr.h"
#include "window/main_window_controls.h"

#include <oleidl.h>

namespace exe_packer::win32 {

// Registers root's drop target for as long as it lives; destroy it before root.
class file_drop {
public:
    // Throws system_failure when OLE cannot be set up or the target not registered.
    explicit file_drop(const main_window_controls& controls);
    file_drop(const file_drop&) = delete;
    file_drop& operator=(const file_drop&) = delete;
    ~file_drop();

private:
    HWND root_;
    com_ptr<IDropTarget> target_;
};

} // namespace exe_packer::win32
