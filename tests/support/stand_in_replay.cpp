/*
 * Walks the log line by line, timing stamped lines against one steady-clock start that moves later
 * by the length of each hold.
 */
#include "stand_in_replay.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

namespace stand_in_replay {
namespace {

using clock = std::chrono::steady_clock;

// The milliseconds a line begins with, as in "1672 INFO: ..."; -1 for a line without.
long stamp_of(std::string_view line) {
    long stamp = 0;
    std::size_t digits = 0;
    // Nine digits fit a 32-bit long; a tenth stays unread, so the check for a space fails and the
    // line counts as unstamped.
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits < 9) {
        stamp = stamp * 10 + (line[digits] - '0');
        ++digits;
    }
    return digits > 0 && digits < line.size() && line[digits] == ' ' ? stamp : -1;
}

} // namespace

void replay(const settings& how) {
    const long speed = how.speed > 0 ? how.speed : 1;
    clock::time_point began = clock::now();
    int holds = 0;
    std::string_view rest = how.log;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        // For a last line without a line break, npos + 1 would wrap to 0 and the loop would never
        // end.
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? end : end + 1);
        rest.remove_prefix(line.size());
        if (const long stamp = stamp_of(line); stamp >= 0) {
            // The deadline counts from the start, so delays between lines don't add up: stamp 8000
            // at speed 4 is due 2000 ms in.
            std::this_thread::sleep_until(began + std::chrono::milliseconds(stamp) / speed);
        }
        if (!how.hold_at.empty() && line.find(how.hold_at) != std::string_view::npos &&
            how.wait_for_release) {
            const clock::time_point held = clock::now();
            how.wait_for_release(holds++);
            began += clock::now() - held;
        }
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
}

} // namespace stand_in_replay
