// Between the text view's UTF-8 text and what the system sees of it: UTF-16 units, and, as an
// edit control shows it, with a CR before each LF that has none. The text is valid UTF-8 (the
// core's texts are): a lead byte of four begins a surrogate pair. Plain C++, tested anywhere.
#pragma once

#include <cstddef>
#include <string_view>

namespace exe_packer::win32 {

// How many UTF-16 units a UTF-8 character takes, by its first byte; none for a continuation byte.
constexpr std::size_t utf16_units_of(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    if ((value & 0xC0U) == 0x80U) {
        return 0;
    }
    return value >= 0xF0U ? 2 : 1;
}

// The UTF-16 units of text, each LF without a CR before it counting two when crlf.
constexpr std::size_t shown_units(std::string_view text, bool crlf) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        units += utf16_units_of(text[at]);
        if (crlf && text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) {
            ++units;
        }
    }
    return units;
}

// The byte position of the character that the units-th unit belongs to, counted as shown_units
// counts; a position inside a character (between the halves of a pair, between an added CR and
// its LF) is the start of that character. The text's end for positions past it.
constexpr std::size_t byte_of_shown_unit(std::string_view text, std::size_t units, bool crlf) {
    if (units >= 2 * text.size()) {
        return text.size(); // past any text's end: no character counts more than two
    }
    std::size_t counted = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t next = at + 1;
        while (next < text.size() && utf16_units_of(text[next]) == 0) {
            ++next;
        }
        std::size_t width = utf16_units_of(text[at]);
        if (crlf && text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) {
            ++width;
        }
        if (counted + width > units) {
            return at;
        }
        counted += width;
        at = next;
    }
    return text.size();
}

} // namespace exe_packer::win32
