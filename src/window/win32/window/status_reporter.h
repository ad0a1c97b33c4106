// The status line under the start button: empty at rest; during a run 正在打包…, the time since
// the press, the tool's step and the line it wrote last, and at the row's end a slim progress
// bar. Its window text is the whole line, which is what a screen reader reads; what it draws is
// shortened to the room the bar leaves (packaging/status_fit.h).
#pragma once

#include "packaging/build_progress.h"
#include "packaging/latest_line.h"
#include "packaging/status_schedule.h"

#include <chrono>
#include <string>
#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

class status_reporter {
public:
    using clock = std::chrono::steady_clock;

    // line: the main window's status control; pressed: when the start button was pressed.
    status_reporter(HWND line, clock::time_point pressed);
    status_reporter(const status_reporter&) = delete;
    status_reporter& operator=(const status_reporter&) = delete;
    status_reporter(status_reporter&&) = delete;
    status_reporter& operator=(status_reporter&&) = delete;
    ~status_reporter();

    // The run has begun: the line shows the time so far.
    void start();
    // More of the tool's standard error.
    void standard_error_read(std::string_view bytes) {
        latest_.append(bytes);
        progress_.append(bytes);
    }
    // How far the run is: one run's, from step 1 again for a second run.
    [[nodiscard]] const build_progress& progress() const { return progress_; }
    // How long until the line is due to change (packaging/status_schedule.h); INFINITE before
    // start().
    [[nodiscard]] DWORD due_in_ms() const;
    // Shows what is due now: a new second or step at once, a new tool line or part done at
    // most ten times a second.
    void refresh();
    // Empty again, the bar gone, drawn at once.
    void clear() noexcept;

    // What the line draws: the whole text shortened to its room. For its paint.
    [[nodiscard]] std::wstring drawn_text(HDC dc, int room) const;
    // The bar's window, while it is shown.
    [[nodiscard]] HWND bar() const { return bar_; }

private:
    [[nodiscard]] status_versions versions() const;
    void show(clock::time_point now);
    void show_bar();

    HWND line_;
    clock::time_point pressed_;
    latest_line latest_;
    build_progress progress_;
    HWND bar_ = nullptr; // a child of the line, from start() to clear()
    int shown_bar_ = -1; // the bar's value shown
    std::string shown_latest_;
    int shown_step_ = 0;
    bool started_ = false;
    status_schedule schedule_;
    std::chrono::seconds shown_elapsed_{0};
    std::wstring shown_;
};

} // namespace exe_packer::win32
