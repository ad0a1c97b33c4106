// Drives the real main window as a user would, from the test's own thread and a helper thread:
// the test thread presses a button (which runs its action, modal loops included), the helper
// thread finds each box or picker that appears over root, reads it and closes it.
#pragma once

#include "window/main_window.h"

#include <chrono>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace exe_packer::win32::testing {

// The one main window of the test program, made before the first test.
const main_window_controls& window();

// The texts of its three path fields.
struct field_texts {
    std::wstring py_file;
    std::wstring icon_file;
    std::wstring output_dir;
    bool operator==(const field_texts&) const = default;
};
void PrintTo(const field_texts& texts, std::ostream* out);

// Sets the texts of the window's path fields, and reads them back.
void fill_fields(const field_texts& texts);
field_texts shown_fields();

// What a box showed when it was found.
struct seen_box {
    std::wstring title;
    // The whole message: the system box's static, or the scrolling box's heading, CR LF and its
    // scrolling text.
    std::wstring text;
    std::wstring heading;   // the scrolling box's heading, if it shows one
    HICON icon = nullptr;   // the icon the box shows
    bool scrolling = false; // the program's own box for long text
    RECT bounds{};
    std::vector<std::wstring> buttons; // their texts, left to right
    std::wstring focused;              // the text of the button with the focus, if one has it
};

// A modal window over root that has appeared: handle it on the helper thread and close it.
using modal_handler = std::function<void(HWND modal)>;

// Presses button (BM_CLICK, sent from the test thread, so that the action runs to its end) while
// the helper thread hands each modal window over root to handle, in turn, or to the last
// handler when they run out. A handler closes its window: the next is looked for once it has
// gone. `while_disabled`, when given, runs once on the helper thread as
// soon as root is disabled without a modal window over it (a child run in progress).
void press(HWND button, const std::vector<modal_handler>& handlers,
           const std::function<void()>& while_disabled = {});

// The same for any action run on the test thread.
void act(const std::function<void()>& action, const std::vector<modal_handler>& handlers,
         const std::function<void()>& while_disabled = {});

// The control with the keyboard focus in the test thread's windows.
HWND focused_control();

// The first visible window owned by root, if any: a box or picker over it. root may be a
// window of another process.
HWND modal_over(HWND root);

// The first visible window owned by root once there is one: for a box of another process, which
// no event of this one announces. After most_wait_ms, fails the test and returns null.
HWND wait_for_modal_over(HWND root, DWORD most_wait_ms);

// Handlers that read a box into `into` and close it with OK.
modal_handler read_box(std::vector<seen_box>& into);

seen_box read_box_now(HWND box);
void close_box(HWND box);

// The box's push buttons, left to right.
std::vector<HWND> buttons_of(HWND box);

std::wstring text_of(HWND window);
std::wstring class_of(HWND window);

// Runs posted and sent messages on the test thread until none is left.
void drain_messages();

// How long a wait may take before the test fails: generous, for a loaded two-core machine.
inline constexpr std::chrono::milliseconds most_wait{60'000};

// Looks at condition until it holds and returns true; if it still does not hold after limit,
// fails the test naming `what` it waited for, and returns false. It looks again every
// millisecond, or every `look_every` for a condition that takes minutes to come.
bool wait_on(const std::function<bool()>& condition, std::string_view what,
             std::chrono::milliseconds limit = most_wait,
             std::chrono::milliseconds look_every = std::chrono::milliseconds(1));

// The width an entry field gives its text (inside its margins), and what 50 average characters
// of the entry's font are by the core's rule, measured here on the Latin letters.
int entry_text_width(HWND entry);
int fifty_average_characters(HWND entry);

// A Unix path as Wine sees it (Z:\...), or a Windows path unchanged.
std::wstring native_path(const std::string& path);

} // namespace exe_packer::win32::testing
