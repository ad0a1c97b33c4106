// A run of the tool as the main window holds it: what its one message loop waits for beside
// the messages. The layer above the window makes one (packing_window_host.h) and hands it down.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <windows.h>

namespace exe_packer::win32 {

// Destroying one that still goes stops it.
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

} // namespace exe_packer::win32
