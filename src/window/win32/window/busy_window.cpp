#include "window/busy_window.h"

namespace exe_packer::win32 {
namespace {

bool is_input_message(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
           message == WM_NCMOUSEHOVER || message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER ||
           message == WM_MOUSELEAVE;
}

} // namespace

void show_busy(HWND root, bool busy) {
    EnableWindow(root, busy ? FALSE : TRUE);
    // Idle: the next mouse move lets the window under the pointer pick its own cursor again.
    SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

bool is_input_for(HWND root, const MSG& message) {
    return is_input_message(message.message) && message.hwnd != nullptr &&
           (message.hwnd == root || IsChild(root, message.hwnd));
}

bool is_close_keystroke(HWND root, const MSG& message) {
    // Bit 29 of a key message: the Alt key was down.
    constexpr LPARAM alt_down = LPARAM{1} << 29;
    return message.message == WM_SYSKEYDOWN && message.wParam == VK_F4 &&
           (message.lParam & alt_down) != 0 && is_input_for(root, message);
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
