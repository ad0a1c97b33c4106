#include "status_schedule.h"

#include <algorithm>

namespace exe_packer {

std::chrono::seconds status_schedule::elapsed(duration since_press) {
    return std::chrono::floor<std::chrono::seconds>(std::max(since_press, duration::zero()));
}

bool status_schedule::changed(const status_versions& current) const {
    return current.line != shown_.line || current.progress != shown_.progress;
}

bool status_schedule::due(duration since_press, const status_versions& current) const {
    return due_in(since_press, current) == duration::zero();
}

status_schedule::duration status_schedule::due_in(duration since_press,
                                                  const status_versions& current) const {
    if (!drawn_once_ || current.step != shown_.step) {
        return duration::zero();
    }
    duration until = shown_elapsed_ + std::chrono::seconds(1) - since_press;
    if (changed(current)) {
        until = std::min(until, drawn_at_ + pause - since_press);
    }
    return std::max(until, duration::zero());
}

std::chrono::seconds status_schedule::drawn(duration since_press, const status_versions& shown) {
    drawn_once_ = true;
    drawn_at_ = since_press;
    shown_ = shown;
    shown_elapsed_ = elapsed(since_press);
    return shown_elapsed_;
}

} // namespace exe_packer
