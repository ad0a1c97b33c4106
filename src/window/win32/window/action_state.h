// What the main window's procedure has to know of the actions it runs: a button's action (a
// picker, or the start button's boxes) and a run of the tool.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <windows.h>

namespace exe_packer::win32 {

// A run of the tool, waited for in the window's one message loop. Made by the start button's
// action (packing_window_host.h); destroying one that still goes stops it.
class window_run {
public:
    virtual ~window_run() = default;

    // What the loop waits for beside messages, and how long it may sleep before woken is due.
    [[nodiscard]] virtual std::span<const HANDLE> handles() = 0;
    [[nodiscard]] virtual DWORD due_in_ms() = 0;
    // After each wake: for handles()[signalled], or for the time. True once the run is over.
    [[nodiscard]] virtual bool woken(std::optional<std::size_t> signalled) = 0;
    // Once the window holds the run no more: what follows it (its boxes, or the next run).
    virtual void ended() = 0;

protected:
    window_run() = default;
    window_run(const window_run&) = default;
    window_run& operator=(const window_run&) = default;
    window_run(window_run&&) = default;
    window_run& operator=(window_run&&) = default;
};

struct action_state {
    // A button's action is running: the window is not destroyed under its feet.
    bool in_action = false;
    // The window was asked to close meanwhile: it closes once the action is over.
    bool close_requested = false;
    // The run of the tool, while there is one: the window is busy (busy_window.h).
    std::unique_ptr<window_run> run;
};

} // namespace exe_packer::win32
