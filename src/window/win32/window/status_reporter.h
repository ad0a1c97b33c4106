// Reports a run on the status line under the start button, which is empty at rest: during the
// run 正在打包…, the time since the press and the line the tool wrote last. The control's window
// text is the whole line, which is what a screen reader reads; it elides what it draws to its
// width.
#pragma once

#include "packaging/latest_line.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

class status_reporter {
public:
    using clock = std::chrono::steady_clock;

    // line: the main window's status control; pressed: when the start button was pressed.
    status_reporter(HWND line, clock::time_point pressed);

    // The run has begun: the line shows the time so far.
    void start();
    // More of the tool's standard error.
    void standard_error_read(std::string_view bytes) { latest_.append(bytes); }
    // How long until the line is due to change: the clock's next second, or the end of the
    // pause between two changes of the tool's line; INFINITE before start().
    [[nodiscard]] DWORD due_in_ms() const;
    // Shows what is due now: a new second at once, a new tool line at most ten times a second.
    void refresh();
    // Empty again, drawn at once.
    void clear() noexcept;

private:
    [[nodiscard]] std::chrono::seconds elapsed(clock::time_point now) const;
    void show(clock::time_point now);

    HWND line_;
    clock::time_point pressed_;
    latest_line latest_;
    bool started_ = false;
    std::chrono::seconds shown_elapsed_{0};
    std::uint64_t shown_version_ = 0;
    clock::time_point shown_at_{};
    std::wstring shown_;
};

} // namespace exe_packer::win32
