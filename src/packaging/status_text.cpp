#include "status_text.h"

#include "texts.h"

#include <string>

namespace exe_packer {
namespace {

// value must lie in 0 to 99; 7 gives "07".
std::string two_digits(long long value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

} // namespace

std::string elapsed_time_text(std::chrono::seconds elapsed) {
    // A clock set back while a run is going must not show a negative time.
    const long long total = elapsed.count() < 0 ? 0 : elapsed.count();
    const long long hours = total / 3600;
    // For 3725 seconds, 62 whole minutes leave 2 after the hour, and the result is "1:02:05"; 65
    // seconds give "1:05".
    const long long minutes = total / 60 % 60;
    const long long seconds = total % 60;
    if (hours == 0) {
        return std::to_string(minutes) + ':' + two_digits(seconds);
    }
    return std::to_string(hours) + ':' + two_digits(minutes) + ':' + two_digits(seconds);
}

std::string status_text(std::chrono::seconds elapsed, std::string_view latest) {
    std::string status(text::packing_status);
    status += ' ';
    status += elapsed_time_text(elapsed);
    status += "  ";
    status += latest;
    return status;
}

std::string step_text(int step, bool with_name) {
    std::string text(text::step_before_number);
    text += std::to_string(step);
    text += text::step_before_count;
    text += std::to_string(text::step_names.size());
    text += text::step_after_count;
    if (with_name && step >= 1 && step <= static_cast<int>(text::step_names.size())) {
        text += ' ';
        text += text::step_names.at(static_cast<std::size_t>(step - 1));
    }
    return text;
}

std::string status_text(std::chrono::seconds elapsed, int step, std::string_view latest) {
    if (step <= 0) {
        return status_text(elapsed, latest);
    }
    std::string status = status_text(elapsed, {});
    status += step_text(step);
    status += "  ";
    status += latest;
    return status;
}

std::string progress_text(int percent) {
    std::string text(text::progress_done);
    text += std::to_string(percent);
    text += '%';
    return text;
}

} // namespace exe_packer
