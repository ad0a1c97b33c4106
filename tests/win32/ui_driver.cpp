#include "ui_driver.h"

#include "boxes/scrolling_message_box.h"
#include "control_classes.h"
#include "packaging/window_layout.h"
#include "platform/text_conversion.h"
#include "window/main_window.h"
#include "window/message_loop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace exe_packer::win32::testing {
namespace {

// MessageBoxW's message text, as Windows and Wine both number it.
constexpr int message_box_text_id = 0xFFFF;
constexpr int message_box_icon_id = 0x0440;

struct search {
    HWND root;
    HWND found = nullptr;
};

BOOL CALLBACK find_modal(HWND window, LPARAM parameter) {
    auto& wanted = *reinterpret_cast<search*>(parameter);
    if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == wanted.root) {
        wanted.found = window;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND modal_over(HWND root) {
    search wanted{root};
    EnumThreadWindows(GetWindowThreadProcessId(root, nullptr), find_modal,
                      reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

HWND wait_for_modal_over(HWND root, DWORD most_wait_ms) {
    HWND found = nullptr;
    wait_on(
        [&] {
            found = modal_over(root);
            return found != nullptr;
        },
        "a box or picker over the window", std::chrono::milliseconds(most_wait_ms));
    return found;
}

void PrintTo(const field_texts& texts, std::ostream* out) {
    *out << '{' << to_utf8(texts.py_file) << " | " << to_utf8(texts.icon_file) << " | "
         << to_utf8(texts.output_dir) << '}';
}

void fill_fields(const field_texts& texts) {
    const auto& controls = window();
    SendMessageW(controls.path_rows[0].path, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(texts.py_file.c_str()));
    SendMessageW(controls.path_rows[1].path, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(texts.icon_file.c_str()));
    SendMessageW(controls.path_rows[2].path, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(texts.output_dir.c_str()));
}

field_texts shown_fields() {
    const auto& controls = window();
    return {text_of(controls.path_rows[0].path), text_of(controls.path_rows[1].path),
            text_of(controls.path_rows[2].path)};
}

std::wstring text_of(HWND window) {
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::wstring class_of(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

namespace {

BOOL CALLBACK collect_button(HWND child, LPARAM parameter) {
    if (class_of(child) == L"Button" && IsWindowVisible(child)) {
        reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(child);
    }
    return TRUE;
}

} // namespace

std::vector<HWND> buttons_of(HWND box) {
    std::vector<HWND> buttons;
    EnumChildWindows(box, collect_button, reinterpret_cast<LPARAM>(&buttons));
    std::sort(buttons.begin(), buttons.end(), [](HWND a, HWND b) {
        RECT left{};
        RECT right{};
        GetWindowRect(a, &left);
        GetWindowRect(b, &right);
        return left.left < right.left;
    });
    return buttons;
}

seen_box read_box_now(HWND box) {
    seen_box seen;
    seen.title = text_of(box);
    GetWindowRect(box, &seen.bounds);
    for (const HWND button : buttons_of(box)) {
        seen.buttons.push_back(text_of(button));
        if (button == focused_control()) {
            seen.focused = seen.buttons.back();
        }
    }
    if (const HWND text = GetDlgItem(box, scrolling_box_text_id);
        text != nullptr && (class_of(text) == L"Edit" || class_of(text) == text_view_class)) {
        seen.scrolling = true;
        seen.text = text_of(text);
        if (const HWND heading = GetDlgItem(box, scrolling_box_heading_id); heading != nullptr) {
            seen.heading = text_of(heading);
            seen.text = seen.heading + L"\r\n" + seen.text;
        }
        seen.icon = reinterpret_cast<HICON>(
            SendMessageW(GetDlgItem(box, scrolling_box_icon_id), STM_GETICON, 0, 0));
    } else {
        seen.text = text_of(GetDlgItem(box, message_box_text_id));
        seen.icon = reinterpret_cast<HICON>(
            SendMessageW(GetDlgItem(box, message_box_icon_id), STM_GETICON, 0, 0));
    }
    return seen;
}

void close_box(HWND box) {
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

modal_handler read_box(std::vector<seen_box>& into) {
    return [&into](HWND box) {
        into.push_back(read_box_now(box));
        close_box(box);
    };
}

void press(HWND button, const std::vector<modal_handler>& handlers,
           const std::function<void()>& while_disabled) {
    act([button] { SendMessageW(button, BM_CLICK, 0, 0); }, handlers, while_disabled);
}

HWND focused_control() {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(GetWindowThreadProcessId(window().root, nullptr), &info);
    return info.hwndFocus;
}

namespace {

// A modal loop that has set its window up and waits for input tells the owner so with
// WM_ENTERIDLE, naming the window.
LRESULT CALLBACK note_idle_modal(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                 DWORD_PTR data) {
    if (message == WM_ENTERIDLE) {
        reinterpret_cast<std::atomic<HWND>*>(data)->store(reinterpret_cast<HWND>(lparam));
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

// Waits until modal's loop is idle, so that the handler finds it set up. A dialog that sends no
// WM_ENTERIDLE (the system's message box) is shown by its modal loop the first time it runs out
// of messages, after WM_INITDIALOG: once in sight, it is ready.
void wait_until_idle(const std::atomic<HWND>& idle_modal, HWND modal) {
    if ((GetWindowLongW(modal, GWL_STYLE) & DS_NOIDLEMSG) != 0) {
        return;
    }
    wait_on([&] { return idle_modal.load() == modal || !IsWindow(modal); },
            "the modal window's loop to go idle (WM_ENTERIDLE)");
}

} // namespace

void act(const std::function<void()>& action, const std::vector<modal_handler>& handlers,
         const std::function<void()>& while_disabled) {
    const HWND root = window().root;
    std::atomic<bool> done{false};
    std::atomic<HWND> idle_modal{nullptr};
    SetWindowSubclass(root, note_idle_modal, 1, reinterpret_cast<DWORD_PTR>(&idle_modal));
    std::thread helper([&] {
        std::size_t next = 0;
        bool disabled_seen = false;
        while (!done) {
            const HWND modal = modal_over(root);
            if (modal != nullptr && !handlers.empty()) {
                wait_until_idle(idle_modal, modal);
                handlers[std::min(next, handlers.size() - 1)](modal);
                ++next;
                // Each window is handled once: wait for it to go.
                wait_on([modal] { return !IsWindow(modal) || !IsWindowVisible(modal); },
                        "the handled box or picker to close");
            } else if (modal == nullptr && !IsWindowEnabled(root) && while_disabled &&
                       !disabled_seen) {
                disabled_seen = true;
                while_disabled();
            }
            // Nothing to do until the test thread's action shows a window or ends.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    action();
    // A press of the start button returns once the tool has started: the window's own loop
    // waits for the run, and carries out what follows it.
    run_message_loop_while_busy(root);
    drain_messages();
    done = true;
    helper.join();
    RemoveWindowSubclass(root, note_idle_modal, 1);
}

void drain_messages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool wait_on(const std::function<bool()>& condition, std::string_view what,
             std::chrono::milliseconds limit, std::chrono::milliseconds look_every) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "gave up after " << limit.count() << " ms waiting for " << what;
            return false;
        }
        // Another thread or process makes the condition true: give it the processor.
        std::this_thread::sleep_for(look_every);
    }
    return true;
}

int entry_text_width(HWND entry) {
    RECT client{};
    GetClientRect(entry, &client);
    const auto margins = static_cast<DWORD>(SendMessageW(entry, EM_GETMARGINS, 0, 0));
    return client.right - LOWORD(margins) - HIWORD(margins);
}

int fifty_average_characters(HWND entry) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(entry, WM_GETFONT, 0, 0));
    const HDC dc = GetDC(entry);
    const HGDIOBJ previous = SelectObject(dc, font);
    SIZE letters{};
    GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &letters);
    SelectObject(dc, previous);
    ReleaseDC(entry, dc);
    return 50 * layout::average_character_width(letters.cx);
}

std::wstring native_path(const std::string& path) {
    // The path is UTF-8 (a checkout may sit under a Chinese folder): convert it whole, then
    // turn the separators.
    std::wstring result = to_utf16(path);
    std::replace(result.begin(), result.end(), L'/', L'\\');
    if (path.starts_with('/')) {
        result.insert(0, L"Z:");
    }
    return result;
}

} // namespace exe_packer::win32::testing
