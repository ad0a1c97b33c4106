// Which box shows a message: the platform's ordinary box, which grows with its text, or the
// program's scrolling box, which keeps to the screen. The text alone decides where it can, so
// that a long report is never measured whole (measuring it costs more than showing it); only a
// short text is measured by the front end against the room its screen has.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace exe_packer {

// More lines than this read better in a box that scrolls than in one that grows with them.
inline constexpr std::size_t most_lines_in_ordinary_box = 20;
// Nor is an ordinary box the place for a page of text on one line. Characters are Unicode code
// points of the UTF-8 message.
inline constexpr std::size_t most_characters_in_ordinary_box = 2000;

enum class box_choice {
    ordinary_box,
    scrolling_box,
    measure_first, // short enough to measure: the front end compares its height with the room
};

// From the message alone (UTF-8, LF line ends): scrolling_box past either limit, otherwise
// measure_first. Reads no further into the message than it takes to pass a limit.
box_choice box_for_text(std::string_view message);

// A short message, as the front end measured it in an ordinary box's font and wrapping width,
// against the height its screen has room for. Both in the same units.
struct measured_message {
    int height;
    int room;
};

// The scrolling box for a message taller than its room.
box_choice box_for_height(measured_message measured);

// The whole rule: measure is called only when the text alone cannot decide, and at most once.
bool takes_scrolling_box(std::string_view message,
                         const std::function<measured_message()>& measure);

} // namespace exe_packer
