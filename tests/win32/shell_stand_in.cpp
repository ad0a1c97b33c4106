/*
 * Puts record_item in place of the program's shell call while a shell_stand_in lives. The object
 * holds no data of its own: its methods read the one shared record, so only one should live at a
 * time.
 */
#include "shell_stand_in.h"

#include "platform/file_manager.h"

#include <array>
#include <shlobj.h>

namespace exe_packer::win32::testing {
namespace {

// The one stand-in of the process: the program calls it through a plain function pointer.
struct record {
    HRESULT answer = S_OK;
    int calls = 0;
    std::optional<shown_item> shown;
};
record current;

HRESULT record_item(PCIDLIST_ABSOLUTE item, bool select) {
    ++current.calls;
    std::array<wchar_t, 32768> path{};
    if (!SHGetPathFromIDListEx(item, path.data(), static_cast<DWORD>(path.size()),
                               GPFIDL_DEFAULT)) {
        // An item without a file system path still counts as shown, with an empty path.
        path[0] = L'\0';
    }
    current.shown = shown_item{path.data(), select};
    return current.answer;
}

} // namespace

shell_stand_in::shell_stand_in(HRESULT answer) {
    current = record{answer, 0, std::nullopt};
    replace_shell_show_item(record_item);
}

shell_stand_in::~shell_stand_in() {
    replace_shell_show_item(nullptr);
}

std::optional<shown_item> shell_stand_in::shown() const {
    return current.shown;
}

int shell_stand_in::calls() const {
    return current.calls;
}

} // namespace exe_packer::win32::testing
