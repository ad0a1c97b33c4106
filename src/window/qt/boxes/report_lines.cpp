/*
 * Splits a report's UTF-8 bytes into shown lines and reads single characters out of them. The
 * constructor records where each line starts; end, line, continues and line_of work from those
 * starts and the text itself, looking at the line breaks again instead of storing them.
 * character_at decides what a valid sequence is and inside_character asks it, so the two agree on
 * where a character begins.
 */
#include "boxes/report_lines.h"

#include "packaging/display_pieces.h"

#include <algorithm>
#include <limits>

namespace exe_packer::qt {

namespace {

constexpr char32_t replacement = U'\uFFFD';

bool continuation(std::string_view text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0U) == 0x80U;
}

bool line_break(char c) {
    return c == '\n' || c == '\r';
}

} // namespace

// at must be below text.size(). Broken input yields a length of 1, so stepping by length still
// moves on. E4 B8 AD builds up 4, 0x138, then 0x4E2D, with length 3.
utf8_character character_at(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t code = lead;
    char32_t least = 0; // below it the sequence is overlong
    if (lead >= 0xC2U && lead <= 0xDFU) {
        length = 2, code = lead & 0x1FU, least = 0x80;
    } else if (lead >= 0xE0U && lead <= 0xEFU) {
        length = 3, code = lead & 0x0FU, least = 0x800;
    } else if (lead >= 0xF0U && lead <= 0xF4U) {
        length = 4, code = lead & 0x07U, least = 0x10000;
    } else if (lead >= 0x80U) {
        return {1, replacement};
    }
    for (std::size_t next = 1; next < length; ++next) {
        if (!continuation(text, at + next)) {
            return {1, replacement};
        }
        code = (code << 6U) | (static_cast<unsigned char>(text[at + next]) & 0x3FU);
    }
    // E0 80 80 gets through the loop but gives 0, below 0x800, so its first byte stands alone.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return {1, replacement};
    }
    return {length, code};
}

bool inside_character(std::string_view text, std::size_t at) {
    if (!continuation(text, at)) {
        return false;
    }
    // A continuation byte is inside a character only if a valid sequence covers it.
    const std::size_t back = std::min<std::size_t>(at, 3);
    // The longest sequence has four bytes, so a lead is at most three back.
    for (std::size_t lead = at - back; lead < at; ++lead) {
        if (lead + character_at(text, lead).length > at) {
            return true;
        }
    }
    return false;
}

report_lines::report_lines(std::string_view text)
    : text_(text.substr(
          0, std::min<std::size_t>(text.size(), std::numeric_limits<std::uint32_t>::max()))) {
    starts_.push_back(0);
    for_each_display_line_start(text_, [this](std::size_t start, bool) {
        starts_.push_back(static_cast<std::uint32_t>(start));
    });
    starts_.shrink_to_fit();
    std::size_t most = 0;
    // Runs once starts_ is complete, as end reads the next line's start; of equally long lines the
    // first is kept.
    for (std::size_t line = 0; line < starts_.size(); ++line) {
        const std::size_t bytes = end(line) - start(line);
        if (bytes > most) {
            most = bytes;
            longest_ = line;
        }
    }
}

std::size_t report_lines::end(std::size_t line) const {
    if (line + 1 >= starts_.size()) {
        return text_.size();
    }
    std::size_t end = starts_[line + 1];
    if (!line_break(text_[end - 1])) {
        return end; // a piece: the next one goes on with no break between
    }
    --end;
    if (text_[end] == '\n' && end > starts_[line] && text_[end - 1] == '\r') {
        --end;
    }
    return end;
}

std::string_view report_lines::line(std::size_t line) const {
    return text_.substr(start(line), end(line) - start(line));
}

bool report_lines::continues(std::size_t line) const {
    return line > 0 && !line_break(text_[starts_[line] - 1]);
}

std::size_t report_lines::line_of(std::size_t offset) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

} // namespace exe_packer::qt
