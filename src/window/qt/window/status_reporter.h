// Drives the status line while the tool runs: the clock, the tool's step, latest line and the
// part done (on the line's bar), redrawn when packaging/status_schedule.h says, on one timer.
// Only the current line is kept (packaging/latest_line.h). The line is empty again as soon as
// the status_reporter goes, whether the run ended or failed: before any box is shown.
#pragma once

#include "packaging/build_progress.h"
#include "packaging/latest_line.h"
#include "packaging/status_schedule.h"

#include <QElapsedTimer>
#include <QTimer>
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

private:
    // Redraws if a redraw is due, and sets the timer for the next one.
    void redraw_when_due();
    void redraw(status_schedule::duration since_start);
    [[nodiscard]] status_versions versions() const;

    status_line& line_;
    latest_line latest_;
    build_progress progress_; // one run's: a second run has a status_reporter of its own
    std::string codeset_;     // the locale's, for a line that is not UTF-8
    status_schedule schedule_;
    QElapsedTimer started_;
    QTimer due_; // at the next redraw due, or a little before it
};

} // namespace exe_packer::qt
