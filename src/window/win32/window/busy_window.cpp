#include "window/busy_window.h"

namespace exe_packer::win32 {
namespace {

constexpr const wchar_t* busy_property = L"exe-packer.busy";

bool is_input_message(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
           message == WM_NCMOUSEHOVER || message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER ||
           message == WM_MOUSELEAVE;
}

} // namespace

busy_window::busy_window(HWND root) : root_(root), was_enabled_(IsWindowEnabled(root) != FALSE) {
    SetPropW(root_, busy_property, reinterpret_cast<HANDLE>(1));
    EnableWindow(root_, FALSE);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

busy_window::~busy_window() {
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

bool busy_window::is_close_keystroke(const MSG& message) const {
    // Bit 29 of a key message: the Alt key was down.
    constexpr LPARAM alt_down = LPARAM{1} << 29;
    return message.message == WM_SYSKEYDOWN && message.wParam == VK_F4 &&
           (message.lParam & alt_down) != 0 && is_input_for_window(message);
}

bool is_busy(HWND root) {
    return GetPropW(root, busy_property) != nullptr;
}

bool is_close_button_press(HWND root, LPARAM set_cursor_lparam) {
    if (static_cast<short>(LOWORD(set_cursor_lparam)) != HTERROR ||
        HIWORD(set_cursor_lparam) != WM_LBUTTONDOWN) {
        return false;
    }
    POINT where{};
    if (!GetCursorPos(&where)) {
        return false;
    }
    return DefWindowProcW(root, WM_NCHITTEST, 0, MAKELPARAM(where.x, where.y)) == HTCLOSE;
}

} // namespace exe_packer::win32
