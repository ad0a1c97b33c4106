// The status line's redraws, played as a front end plays them: redraw whenever the schedule says
// one is due, at each change of the run and at each wake it asked for, and never otherwise.
#include "packaging/status_schedule.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The run at a moment: what latest_line and build_progress say then. Versions that did not
// change make a wake of the front end for something else (a message, a timer come early).
struct run_event {
    int at_ms;
    status_versions now;
};

struct redraw {
    int at_ms;
    int clock_seconds;
    status_versions shown;

    bool operator==(const redraw&) const = default;
};

void PrintTo(const redraw& r, std::ostream* out) {
    *out << "{" << r.at_ms << " ms, " << r.clock_seconds << " s, line " << r.shown.line
         << ", progress " << r.shown.progress << ", step " << r.shown.step << "}";
}

milliseconds ms(status_schedule::duration d) {
    return std::chrono::duration_cast<milliseconds>(d);
}

// Every redraw from the press until until_ms. A wake the schedule asked for must find a redraw
// due, and a redraw must leave none due, or a front end would spin.
std::vector<redraw> play(const std::vector<run_event>& events, int until_ms) {
    status_schedule schedule;
    std::vector<redraw> redraws;
    status_versions current;
    status_schedule::duration now{0};
    const auto draw_if_due = [&] {
        if (schedule.due(now, current)) {
            const seconds clock = schedule.drawn(now, current);
            redraws.push_back(
                {static_cast<int>(ms(now).count()), static_cast<int>(clock.count()), current});
            EXPECT_GT(schedule.due_in(now, current), status_schedule::duration::zero())
                << "due again right after a redraw at " << ms(now).count() << " ms";
        }
    };
    draw_if_due();
    std::size_t next = 0;
    for (int wakes = 0; wakes < 10000; ++wakes) {
        const status_schedule::duration wake = now + schedule.due_in(now, current);
        const milliseconds event_at(next < events.size() ? events[next].at_ms : until_ms + 1);
        if (wake <= event_at && wake <= milliseconds(until_ms)) {
            now = wake;
            EXPECT_TRUE(schedule.due(now, current)) << "woken at " << ms(now).count() << " ms";
        } else if (event_at <= milliseconds(until_ms)) {
            now = event_at;
            current = events[next++].now;
        } else {
            return redraws;
        }
        draw_if_due();
    }
    ADD_FAILURE() << "the schedule never let the front end sleep";
    return redraws;
}

struct schedule_case {
    std::string name;
    std::vector<run_event> events;
    int until_ms;
    std::vector<redraw> redraws;
};

TEST(status_schedule, redraws_on_the_second_and_at_most_ten_times_a_second) {
    const std::vector<schedule_case> cases{
        {"the clock turns on each whole second, and only then",
         {{500, {}}, {1001, {}}},
         3500,
         {{0, 0, {}}, {1000, 1, {}}, {2000, 2, {}}, {3000, 3, {}}}},
        {"a line after a quiet pause is shown at once",
         {{250, {1, 0, 0}}},
         1000,
         {{0, 0, {}}, {250, 0, {1, 0, 0}}, {1000, 1, {1, 0, 0}}}},
        {"lines that come too soon wait for the pause's end; the last of them is shown",
         {{250, {1, 0, 0}}, {270, {2, 0, 0}}, {300, {3, 0, 0}}},
         900,
         {{0, 0, {}}, {250, 0, {1, 0, 0}}, {350, 0, {3, 0, 0}}}},
        {"a line too soon before the second is shown with it, once",
         {{950, {1, 0, 0}}, {980, {2, 0, 0}}},
         1900,
         {{0, 0, {}}, {950, 0, {1, 0, 0}}, {1000, 1, {2, 0, 0}}}},
        {"the part done waits for the pause as a line does",
         {{40, {0, 1, 0}}, {120, {0, 2, 0}}},
         900,
         {{0, 0, {}}, {100, 0, {0, 1, 0}}, {200, 0, {0, 2, 0}}}},
        {"a line at the very end of a second shows that second, then the next",
         {{999, {1, 0, 0}}},
         1500,
         {{0, 0, {}}, {999, 0, {1, 0, 0}}, {1000, 1, {1, 0, 0}}}},
        {"a new step is shown at once, however soon after the last redraw",
         {{100, {1, 0, 0}}, {120, {2, 1, 1}}, {130, {3, 2, 4}}, {140, {4, 2, 4}}},
         900,
         {{0, 0, {}},
          {100, 0, {1, 0, 0}},
          {120, 0, {2, 1, 1}},
          {130, 0, {3, 2, 4}},
          {230, 0, {4, 2, 4}}}},
        {"the first step, before the first pause has ended",
         {{5, {1, 1, 1}}},
         500,
         {{0, 0, {}}, {5, 0, {1, 1, 1}}}},
        {"a short last step is shown before the run ends",
         {{10400, {50, 9, 3}}, {10450, {51, 10, 4}}, {10460, {52, 10, 4}}},
         10470,
         {{0, 0, {}},
          {1000, 1, {}},
          {2000, 2, {}},
          {3000, 3, {}},
          {4000, 4, {}},
          {5000, 5, {}},
          {6000, 6, {}},
          {7000, 7, {}},
          {8000, 8, {}},
          {9000, 9, {}},
          {10000, 10, {}},
          {10400, 10, {50, 9, 3}},
          {10450, 10, {51, 10, 4}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(play(c.events, c.until_ms), c.redraws);
    }
}

TEST(status_schedule, due_in_is_the_nearer_of_the_second_and_the_pauses_end) {
    status_schedule schedule;
    EXPECT_EQ(schedule.due_in(milliseconds(3), {}), status_schedule::duration::zero());
    EXPECT_EQ(schedule.drawn(milliseconds(2400), {}), seconds(2));
    EXPECT_EQ(schedule.due_in(milliseconds(2450), {}), milliseconds(550));
    EXPECT_EQ(schedule.due_in(milliseconds(2450), {1, 0, 0}), milliseconds(50));
    EXPECT_EQ(schedule.due_in(milliseconds(2450), {0, 0, 1}), status_schedule::duration::zero());
    EXPECT_EQ(schedule.drawn(milliseconds(2960), {1, 0, 0}), seconds(2));
    EXPECT_EQ(schedule.due_in(milliseconds(2970), {2, 0, 0}), milliseconds(30));
    // Woken late, long past both.
    EXPECT_EQ(schedule.due_in(milliseconds(4000), {2, 0, 0}), status_schedule::duration::zero());
}

TEST(status_schedule, the_clock_shows_whole_seconds_rounded_down) {
    EXPECT_EQ(status_schedule::elapsed(milliseconds(0)), seconds(0));
    EXPECT_EQ(status_schedule::elapsed(milliseconds(999)), seconds(0));
    EXPECT_EQ(status_schedule::elapsed(milliseconds(1000)), seconds(1));
    EXPECT_EQ(status_schedule::elapsed(std::chrono::minutes(61) + milliseconds(999)),
              seconds(3660));
    // A press a moment after the time it was taken from shows 0:00, not a negative clock.
    EXPECT_EQ(status_schedule::elapsed(milliseconds(-1)), seconds(0));
}

} // namespace
} // namespace exe_packer
