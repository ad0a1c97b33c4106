// An independent check, for the fuzz targets, of text that reaches the screen: no character in
// it acts rather than shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace exe_packer::fuzzing {

// Whether text (valid UTF-8) holds a C0 control other than tab and line feed, DEL, a C1
// control or a bidirectional embedding, override or isolate (U+202A to U+202E, U+2066 to
// U+2069).
inline bool has_acting_character(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F) {
            return true;
        }
        const auto next = [&](std::size_t ahead) {
            return at + ahead < text.size() ? static_cast<std::uint8_t>(text[at + ahead]) : 0;
        };
        if (byte == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            return true;
        }
        if (byte == 0xE2 && ((next(1) == 0x80 && next(2) >= 0xAA && next(2) <= 0xAE) ||
                             (next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9))) {
            return true;
        }
    }
    return false;
}

} // namespace exe_packer::fuzzing
