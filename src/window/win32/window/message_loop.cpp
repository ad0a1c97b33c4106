#include "window/message_loop.h"

#include "platform/system_failure.h"
#include "window/action_state.h"
#include "window/busy_window.h"
#include "window/main_window.h"

#include <functional>
#include <optional>
#include <span>

namespace exe_packer::win32 {
namespace {

// Takes the messages that have arrived. While root is busy its input is dropped, and Alt+F4
// there asks it to close. Returns the quit code once WM_QUIT comes.
std::optional<int> take_arrived_messages(HWND root) {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            return static_cast<int>(message.wParam);
        }
        if (is_busy(root)) {
            if (is_close_keystroke(root, message)) {
                SendMessageW(root, WM_CLOSE, 0, 0);
                continue;
            }
            if (is_input_for(root, message)) {
                continue;
            }
        }
        if (IsWindow(root) && IsDialogMessageW(root, &message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return std::nullopt;
}

// Sleeps until a message arrives or the run has something: a handle signalled, or its time
// due. Until WM_QUIT (its code), or until over holds after a wake (none).
std::optional<int> take_messages(HWND root, const std::function<bool()>& over) {
    for (;;) {
        window_run* run = run_of(root);
        const std::span<const HANDLE> handles =
            run != nullptr ? run->handles() : std::span<const HANDLE>{};
        const auto count = static_cast<DWORD>(handles.size());
        const DWORD woken = MsgWaitForMultipleObjectsEx(
            count, handles.data(), run != nullptr ? run->due_in_ms() : INFINITE, QS_ALLINPUT,
            MWMO_INPUTAVAILABLE);
        if (woken == WAIT_FAILED) {
            throw system_failure(GetLastError());
        }
        if (run != nullptr && woken != WAIT_OBJECT_0 + count) {
            run_woken(root, woken < WAIT_OBJECT_0 + count
                                ? std::optional<std::size_t>(woken - WAIT_OBJECT_0)
                                : std::nullopt);
        } else if (const std::optional<int> quit = take_arrived_messages(root)) {
            return quit;
        }
        if (over && over()) {
            return std::nullopt;
        }
    }
}

} // namespace

int run_message_loop(HWND root) {
    return take_messages(root, {}).value_or(0);
}

void run_message_loop_while_busy(HWND root) {
    if (is_busy(root)) {
        static_cast<void>(take_messages(root, [root] { return !is_busy(root); }));
    }
}

} // namespace exe_packer::win32
