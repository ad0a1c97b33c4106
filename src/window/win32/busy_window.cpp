/*
 * Keeps a window from taking input for the length of a scope: the constructor disables it and sets
 * a window property, and the destructor undoes both. The property ties the scope to is_busy(),
 * which needs only the HWND and no busy_window object.
 */
#include "busy_window.h"

namespace exe_packer::win32 {
namespace {

constexpr wchar_t busy_property[] = L"exe-packer.busy";

bool is_input_message(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
           message == WM_NCMOUSEHOVER || message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER ||
           message == WM_MOUSELEAVE;
}

} // namespace

busy_window::busy_window(HWND root) : root_(root), was_enabled_(IsWindowEnabled(root) != FALSE) {
    // Any non-null value would do: GetPropW returns null for a missing property, which is_busy()
    // reads as not busy.
    SetPropW(root_, busy_property, reinterpret_cast<HANDLE>(1));
    EnableWindow(root_, FALSE);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

busy_window::~busy_window() {
    // A window that was already disabled when the scope began stays disabled.
    if (was_enabled_) {
        EnableWindow(root_, TRUE);
    }
    RemovePropW(root_, busy_property);
    // The next mouse move lets the window under the pointer pick its own cursor again.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

bool busy_window::is_input_for_window(const MSG& message) const {
    return is_input_message(message.message) && message.hwnd != nullptr &&
           (message.hwnd == root_ || IsChild(root_, message.hwnd));
}

bool is_busy(HWND root) {
    return GetPropW(root, busy_property) != nullptr;
}

} // namespace exe_packer::win32
