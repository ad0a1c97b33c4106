// What the Win32 benchmarks share: the program's own window in this process, driven as a user
// drives it, and the watch for the box that ends a run.
#pragma once

#include "platform/com_apartment.h"
#include "window/main_window.h"

#include <cstdint>
#include <functional>
#include <string>
#include <windows.h>

namespace exe_packer::bench {

// An environment variable, empty when unset.
std::wstring variable(const wchar_t* name);

// Runs posted and sent messages until none is left; paints included.
void pump();

// The first visible window owned by root: the box the run shows.
HWND box_over(HWND root);

// Runs the action (a press of start with BM_CLICK) and then the program's message loop for as
// long as the run lasts, while a helper thread watches for the box over root, notes when it became
// visible and closes it. Returns the nanoseconds from the start of the action to the box. on_box,
// when given, runs on the helper thread once the box has been painted, before it is closed.
std::int64_t time_to_box(HWND root, const std::function<void()>& action,
                         const std::function<void(HWND box)>& on_box = {});

// The main window, shown, with a script and an output folder typed.
struct window_in_process {
    win32::com_apartment apartment;
    HWND root;
    win32::main_window_controls controls;

    window_in_process();
    ~window_in_process();
    window_in_process(const window_in_process&) = delete;
    window_in_process& operator=(const window_in_process&) = delete;
};

// The stand-in's folder first on the search path.
void put_stand_in_first();

} // namespace exe_packer::bench
