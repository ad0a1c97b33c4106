#include "window/status_reporter.h"

#include "platform/locale_decoding.h"
#include "window/progress_bar.h"
#include "window/status_line.h"

#include <chrono>

namespace exe_packer::qt {

status_reporter::status_reporter(status_line& line) : line_(line), codeset_(locale_codeset()) {
    started_.start();
    due_.setSingleShot(true);
    due_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&due_, &QTimer::timeout, [this] { redraw_when_due(); });
    line_.bar().start();
    redraw_when_due();
}

status_reporter::~status_reporter() {
    line_.bar().stop();
    line_.clear();
}

void status_reporter::standard_error_read(std::string_view bytes) {
    latest_.append(bytes);
    progress_.append(bytes);
    redraw_when_due();
}

status_versions status_reporter::versions() const {
    return {latest_.version(), progress_.version(), progress_.step()};
}

void status_reporter::redraw_when_due() {
    const status_schedule::duration now(started_.nsecsElapsed());
    if (schedule_.due(now, versions())) {
        redraw(now);
    }
    // Whole milliseconds that cover the wait, so that the timer does not end before it is due;
    // one that ends early only sets itself again.
    const auto wait =
        std::chrono::ceil<std::chrono::milliseconds>(schedule_.due_in(now, versions()));
    if (!due_.isActive() || due_.remainingTime() > wait.count()) {
        due_.start(wait);
    }
}

void status_reporter::redraw(status_schedule::duration since_start) {
    const std::chrono::seconds elapsed = schedule_.drawn(since_start, versions());
    const std::string latest = latest_.text(
        [this](std::string_view bytes) { return locale_text_to_utf8(bytes, codeset_); });
    line_.bar().show_fraction(progress_.fraction());
    line_.show_status(elapsed, progress_.step(), latest);
}

} // namespace exe_packer::qt
