#include "status_fit.h"

#include "status_text.h"
#include "texts.h"
#include "utf8.h"

#include <optional>
#include <vector>

namespace exe_packer {
namespace {

// Where each character of text ends, so that a text is only ever cut between characters.
std::vector<std::size_t> character_ends(std::string_view text) {
    std::vector<std::size_t> ends;
    for (std::size_t at = 1; at <= text.size(); ++at) {
        if (at == text.size() || !is_continuation_byte(text[at])) {
            ends.push_back(at);
        }
    }
    return ends;
}

// before + the longest start of text (one character at least) + "…" that fits in room.
std::optional<std::string> shortened(const std::string& before, std::string_view text, int room,
                                     const text_width& width) {
    const std::vector<std::size_t> ends = character_ends(text);
    const auto candidate = [&](std::size_t characters) {
        std::string row = before;
        row += text.substr(0, ends[characters - 1]);
        row += text::ellipsis;
        return row;
    };
    // The most characters that fit, found by halving: width rises with the text.
    std::size_t fitting = 0;
    std::size_t beyond = ends.size() + 1;
    while (beyond - fitting > 1) {
        const std::size_t middle = fitting + (beyond - fitting) / 2;
        if (width(candidate(middle)) <= room) {
            fitting = middle;
        } else {
            beyond = middle;
        }
    }
    if (fitting == 0) {
        return std::nullopt;
    }
    return candidate(fitting);
}

// before + text whole, or shortened, or nothing when not one character of it fits.
std::optional<std::string> fitted(const std::string& before, std::string_view text, int room,
                                  const text_width& width) {
    std::string whole = before;
    whole += text;
    if (width(whole) <= room) {
        return whole;
    }
    return shortened(before, text, room, width);
}

} // namespace

std::string fitted_status_text(std::chrono::seconds elapsed, int step, std::string_view latest,
                               int room, const text_width& width) {
    const std::string clock = status_text(elapsed, {});
    if (step <= 0) {
        return fitted(clock, latest, room, width).value_or(clock);
    }
    std::string with_step = clock + step_text(step);
    if (auto row = fitted(with_step + "  ", latest, room, width)) {
        return *std::move(row);
    }
    if (width(with_step) <= room) {
        return with_step;
    }
    // Only the name of the step remains to give way, after the space before it.
    const std::string number = clock + step_text(step, false);
    const std::string name = with_step.substr(number.size() + 1);
    return fitted(number + ' ', name, room, width).value_or(number);
}

} // namespace exe_packer
