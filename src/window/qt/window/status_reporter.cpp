#include "window/status_reporter.h"

#include "platform/locale_decoding.h"
#include "window/progress_bar.h"
#include "window/status_line.h"

namespace exe_packer::qt {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Until the next whole second of the run, so that the clock turns on the second and never
// shows one second twice.
milliseconds until_next_second(milliseconds since_start) {
    return seconds(1) - since_start % seconds(1);
}

} // namespace

status_reporter::status_reporter(status_line& line) : line_(line), codeset_(locale_codeset()) {
    started_.start();
    clock_.setSingleShot(true);
    clock_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&clock_, &QTimer::timeout, [this] { tick(); });
    pending_.setSingleShot(true);
    pending_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pending_, &QTimer::timeout, [this] { redraw(); });
    line_.bar().start();
    redraw();
    clock_.start(until_next_second(since_start()));
}

status_reporter::~status_reporter() {
    line_.bar().stop();
    line_.clear();
}

milliseconds status_reporter::since_start() const {
    return milliseconds(started_.elapsed());
}

void status_reporter::standard_error_read(std::string_view bytes) {
    latest_.append(bytes);
    progress_.append(bytes);
    if ((latest_.version() == shown_version_ && progress_.version() == shown_progress_) ||
        pending_.isActive()) {
        return;
    }
    const milliseconds since_redraw = since_start() - last_redraw_;
    if (since_redraw >= redraw_interval) {
        redraw();
    } else {
        pending_.start(redraw_interval - since_redraw);
    }
}

void status_reporter::tick() {
    redraw();
    clock_.start(until_next_second(since_start()));
}

void status_reporter::redraw() {
    pending_.stop();
    last_redraw_ = since_start();
    shown_version_ = latest_.version();
    shown_progress_ = progress_.version();
    const std::string latest = latest_.text(
        [this](std::string_view bytes) { return locale_text_to_utf8(bytes, codeset_); });
    line_.bar().show_fraction(progress_.fraction());
    line_.show_status(std::chrono::duration_cast<seconds>(last_redraw_), progress_.step(), latest);
}

} // namespace exe_packer::qt
