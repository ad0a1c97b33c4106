#include "window/busy_window.h"

#include "window/action_state.h"
#include "window/main_window.h"

#include <stdexcept>
#include <utility>

namespace exe_packer::win32 {
namespace {

bool is_input_message(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) ||
           message == WM_NCMOUSEHOVER || message == WM_NCMOUSELEAVE || message == WM_MOUSEHOVER ||
           message == WM_MOUSELEAVE;
}

// Mouse and key messages meant for root or one of its controls.
bool is_input_for(HWND root, const MSG& message) {
    return is_input_message(message.message) && message.hwnd != nullptr &&
           (message.hwnd == root || IsChild(root, message.hwnd));
}

// Alt+F4 on root or one of its controls: the keyboard's way to close the window, which a
// disabled window would otherwise never see.
bool is_close_keystroke(HWND root, const MSG& message) {
    // Bit 29 of a key message: the Alt key was down.
    constexpr LPARAM alt_down = LPARAM{1} << 29;
    return message.message == WM_SYSKEYDOWN && message.wParam == VK_F4 &&
           (message.lParam & alt_down) != 0 && is_input_for(root, message);
}

action_state& action_of(HWND root) {
    action_state* action = action_state_of(root);
    if (action == nullptr) {
        throw std::logic_error("a busy window must be the main window");
    }
    return *action;
}

} // namespace

busy_window::busy_window(HWND root, std::function<void()> on_close)
    : root_(root), action_(action_of(root)), was_enabled_(IsWindowEnabled(root) != FALSE) {
    action_.on_close_while_busy = std::move(on_close);
    EnableWindow(root_, FALSE);
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

busy_window::~busy_window() {
    action_.on_close_while_busy = nullptr;
    if (was_enabled_) {
        EnableWindow(root_, TRUE);
    }
    // The next mouse move lets the window under the pointer pick its own cursor again.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (quit_code_) {
        PostQuitMessage(*quit_code_);
    }
}

void busy_window::handle_messages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit_code_ = static_cast<int>(message.wParam);
            continue;
        }
        if (is_close_keystroke(root_, message)) {
            // Through the window's own handling of a request to close.
            SendMessageW(root_, WM_CLOSE, 0, 0);
            continue;
        }
        if (is_input_for(root_, message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool is_busy(HWND root) {
    const action_state* action = action_state_of(root);
    return action != nullptr && action->busy();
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
