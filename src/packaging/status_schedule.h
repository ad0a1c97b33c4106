// When the status line of a run redraws, and what its clock says. The clock shows whole
// seconds since the press and turns on the second, never showing one second twice; a new line
// of the tool or a change of the part done is shown at most ten times a second, and what came
// too soon is shown when the pause ends; a new step is shown at once, so that even a short
// last step is seen before the box. No clock of its own: the front end hands it the time since
// the press, and waits as long as due_in says.
#pragma once

#include <chrono>
#include <cstdint>

namespace exe_packer {

// What the line shows, as the run's latest_line and build_progress tell it.
struct status_versions {
    std::uint64_t line = 0;     // latest_line::version()
    std::uint64_t progress = 0; // build_progress::version()
    int step = 0;               // build_progress::step()

    bool operator==(const status_versions&) const = default;
};

class status_schedule {
public:
    using duration = std::chrono::nanoseconds;

    // The shortest time between two redraws for a new line or a change of the part done.
    static constexpr std::chrono::milliseconds pause{100};

    // The clock's text at since_press: whole seconds, rounded down.
    [[nodiscard]] static std::chrono::seconds elapsed(duration since_press);

    // Whether the line is due to be redrawn at since_press, showing current: before its
    // first redraw, at a new second, at a new step, or at a new line or part done once the
    // pause since the last redraw has ended.
    [[nodiscard]] bool due(duration since_press, const status_versions& current) const;

    // How long from since_press until a redraw is due, if nothing else changes: zero when it
    // is due now, otherwise until the next second or the end of the pause, whichever comes
    // first.
    [[nodiscard]] duration due_in(duration since_press, const status_versions& current) const;

    // The line was redrawn at since_press, showing shown. Returns the clock's text to show.
    std::chrono::seconds drawn(duration since_press, const status_versions& shown);

private:
    [[nodiscard]] bool changed(const status_versions& current) const;

    bool drawn_once_ = false;
    std::chrono::seconds shown_elapsed_{0};
    duration drawn_at_{0};
    status_versions shown_;
};

} // namespace exe_packer
