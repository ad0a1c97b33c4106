// Drives the status line while the tool runs: the clock once a second, the tool's step, latest
// line and the part done (on the line's bar) as standard error arrives, at most ten redraws a
// second whatever the tool writes. Only the current line is kept (packaging/latest_line.h). The
// line is empty again as soon as the status_reporter goes, whether the run ended or failed: before any
// box is shown.
#pragma once

#include "packaging/build_progress.h"
#include "packaging/latest_line.h"

#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace exe_packer::qt {

class status_line;

class status_reporter {
public:
    // The run starts now: 0:00 is shown at once.
    explicit status_reporter(status_line& line);
    status_reporter(const status_reporter&) = delete;
    status_reporter& operator=(const status_reporter&) = delete;
    status_reporter(status_reporter&&) = delete;
    status_reporter& operator=(status_reporter&&) = delete;
    ~status_reporter();

    // The next bytes the tool wrote to standard error.
    void standard_error_read(std::string_view bytes);

    // The shortest time between two redraws.
    static constexpr std::chrono::milliseconds redraw_interval{100};

private:
    void redraw();
    void tick();
    [[nodiscard]] std::chrono::milliseconds since_start() const;

    status_line& line_;
    latest_line latest_;
    build_progress progress_; // one run's: a second run has a status_reporter of its own
    std::string codeset_;     // the locale's, for a line that is not UTF-8
    QElapsedTimer started_;
    QTimer clock_;   // at the next whole second
    QTimer pending_; // a line that came too soon after the last redraw
    std::uint64_t shown_version_ = 0;
    std::uint64_t shown_progress_ = 0;
    std::chrono::milliseconds last_redraw_{0};
};

} // namespace exe_packer::qt
