#include "text_decoding.h"

#include "utf8.h"

#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>

namespace exe_packer {
namespace {

struct sequence_shape {
    std::size_t length;      // total bytes of a well-formed sequence with this lead byte
    std::uint8_t second_min; // the second byte's range, which depends on the lead byte
    std::uint8_t second_max;
};

// Zero length: the byte cannot begin a sequence.
constexpr sequence_shape shape_of(std::uint8_t lead) {
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF}; // no overlong forms
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F}; // no surrogates
    }
    if (lead >= 0xE1 && lead <= 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F}; // nothing past U+10FFFF
    }
    return {0, 0, 0};
}

// The length of the well-formed sequence at the start of bytes, or of its maximal ill-formed
// subpart, and whether it was well formed.
struct sequence_read {
    std::size_t length;
    bool well_formed;
};

sequence_read read_sequence(std::string_view bytes) {
    const sequence_shape shape = shape_of(static_cast<std::uint8_t>(bytes[0]));
    if (shape.length <= 1) {
        return {1, shape.length == 1};
    }
    // Take as many bytes as still fit the sequence; a shortfall is one maximal subpart.
    std::size_t taken = 1;
    while (taken < shape.length && taken < bytes.size()) {
        const auto byte = static_cast<std::uint8_t>(bytes[taken]);
        const bool fits = taken == 1 ? (byte >= shape.second_min && byte <= shape.second_max)
                                     : is_continuation_byte(bytes[taken]);
        if (!fits) {
            break;
        }
        ++taken;
    }
    return {taken, taken == shape.length};
}

// The value of a well-formed sequence.
char32_t code_point_of(std::string_view sequence) {
    constexpr std::array<std::uint8_t, 5> lead_bits{0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<std::uint8_t>(sequence[0]) & lead_bits.at(sequence.size());
    for (const char c : sequence.substr(1)) {
        value = (value << 6U) | (static_cast<std::uint8_t>(c) & 0x3FU);
    }
    return value;
}

// Appends the sequence that starts bytes, or U+FFFD for an ill-formed one; returns how many
// bytes it took.
std::size_t append_repaired_sequence(std::string& text, std::string_view bytes) {
    const sequence_read sequence = read_sequence(bytes);
    if (sequence.well_formed) {
        text.append(bytes.substr(0, sequence.length));
    } else {
        text.append(replacement_character);
    }
    return sequence.length;
}

} // namespace

bool is_valid_utf8(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
            ++at;
            continue;
        }
        const sequence_read sequence = read_sequence(bytes.substr(at));
        if (!sequence.well_formed) {
            return false;
        }
        at += sequence.length;
    }
    return true;
}

std::size_t incomplete_utf8_tail(std::string_view bytes) {
    constexpr std::size_t longest_tail = 3;
    for (std::size_t length = 1; length <= longest_tail && length <= bytes.size(); ++length) {
        const std::string_view tail = bytes.substr(bytes.size() - length);
        const auto first = static_cast<std::uint8_t>(tail[0]);
        if (is_continuation_byte(tail[0])) {
            continue;
        }
        const sequence_read sequence = read_sequence(tail);
        return shape_of(first).length > length && sequence.length == length ? length : 0;
    }
    return 0;
}

utf8_character read_utf8_character(std::string_view bytes) {
    const sequence_read sequence = read_sequence(bytes);
    if (!sequence.well_formed) {
        const bool cut = sequence.length == bytes.size() &&
                         shape_of(static_cast<std::uint8_t>(bytes[0])).length > bytes.size();
        return {0, sequence.length, false, cut};
    }
    return {code_point_of(bytes.substr(0, sequence.length)), sequence.length, true, false};
}

std::string decode_tool_output(std::string bytes, const system_decoder& decode_system) {
    if (is_valid_utf8(bytes)) {
        return bytes;
    }
    std::string decoded = decode_system(bytes);
    // Freed here, not when the caller's expression ends: the report is held once.
    std::string().swap(bytes);
    return decoded;
}

bool is_utf8_codeset(std::string_view codeset) {
    std::string name;
    for (const char c : codeset) {
        if (c != '-' && c != '_') {
            name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return name == "utf8";
}

std::string to_valid_utf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (static_cast<std::uint8_t>(bytes[at]) < 0x80) {
            text.push_back(bytes[at]);
            ++at;
            continue;
        }
        at += append_repaired_sequence(text, bytes.substr(at));
    }
    return text;
}

} // namespace exe_packer
