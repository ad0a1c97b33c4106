/*
 * Decides in two stages, cheapest first: box_for_text counts characters and lines, and
 * takes_scrolling_box calls measure only if neither limit was passed.
 */
#include "box_choice.h"

#include "utf8.h"

namespace exe_packer {

box_choice box_for_text(std::string_view message) {
    std::size_t lines = 1;
    std::size_t characters = 0;
    for (const char c : message) {
        // Counting only lead bytes makes a three-byte character count once.
        if (is_continuation_byte(c)) {
            continue;
        }
        if (++characters > most_characters_in_ordinary_box) {
            return box_choice::scrolling_box;
        }
        // Lines start at 1, so the 20th line feed makes 21 and passes the limit, even at the
        // message's end.
        if (c == '\n' && ++lines > most_lines_in_ordinary_box) {
            return box_choice::scrolling_box;
        }
    }
    return box_choice::measure_first;
}

box_choice box_for_height(measured_message measured) {
    // A message exactly as tall as its room still fits the ordinary box.
    return measured.height > measured.room ? box_choice::scrolling_box : box_choice::ordinary_box;
}

bool takes_scrolling_box(std::string_view message,
                         const std::function<measured_message()>& measure) {
    box_choice choice = box_for_text(message);
    if (choice == box_choice::measure_first) {
        choice = box_for_height(measure());
    }
    return choice == box_choice::scrolling_box;
}

} // namespace exe_packer
