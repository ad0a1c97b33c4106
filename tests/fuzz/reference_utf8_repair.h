// A second repair of ill-formed UTF-8, written as the byte-at-a-time decoder of the WHATWG
// Encoding Standard, which replaces each maximal ill-formed subpart with one U+FFFD. The fuzz
// target holds the core's repair to the same output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace exe_packer::fuzzing {

// Appends one code point in its shortest UTF-8 form, so the caller must pass at most 0x10FFFF and
// no surrogate; neither is checked here. The lead byte marks the length and each later byte
// carries six bits. U+FFFD, for example, takes the third branch: 0xE0|0xF, 0x80|0x3F and 0x80|0x3D
// give EF BF BD.
inline void append_code_point(std::string& text, std::uint32_t code_point) {
    if (code_point < 0x80) {
        text.push_back(static_cast<char>(code_point));
    } else if (code_point < 0x800) {
        text.push_back(static_cast<char>(0xC0U | (code_point >> 6U)));
        text.push_back(static_cast<char>(0x80U | (code_point & 0x3FU)));
    } else if (code_point < 0x10000) {
        text.push_back(static_cast<char>(0xE0U | (code_point >> 12U)));
        text.push_back(static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU)));
        text.push_back(static_cast<char>(0x80U | (code_point & 0x3FU)));
    } else {
        text.push_back(static_cast<char>(0xF0U | (code_point >> 18U)));
        text.push_back(static_cast<char>(0x80U | ((code_point >> 12U) & 0x3FU)));
        text.push_back(static_cast<char>(0x80U | ((code_point >> 6U) & 0x3FU)));
        text.push_back(static_cast<char>(0x80U | (code_point & 0x3FU)));
    }
}

inline std::string reference_utf8_repair(std::string_view bytes) {
    constexpr std::uint32_t replacement = 0xFFFD;
    std::string text;
    std::uint32_t code_point = 0;
    // Zero means the decoder stands between sequences; otherwise it is the number of continuation
    // bytes the current lead calls for.
    std::size_t bytes_needed = 0;
    std::size_t bytes_seen = 0;
    // The range allowed for the next continuation byte. A lead may narrow it, for the byte right
    // after it only.
    std::uint8_t lower = 0x80;
    std::uint8_t upper = 0xBF;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto byte = static_cast<std::uint8_t>(bytes[at]);
        if (bytes_needed == 0) {
            if (byte <= 0x7F) {
                append_code_point(text, byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                bytes_needed = 1;
                code_point = byte & 0x1FU;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                // After E0 a byte below A0 would spell a code point under 0x800 in too many bytes;
                // after ED a byte above 9F would give a surrogate.
                lower = byte == 0xE0 ? 0xA0 : 0x80;
                upper = byte == 0xED ? 0x9F : 0xBF;
                bytes_needed = 2;
                code_point = byte & 0x0FU;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                // F0 needs at least 90 to reach 0x10000, and F4 at most 8F to stay within
                // 0x10FFFF.
                lower = byte == 0xF0 ? 0x90 : 0x80;
                upper = byte == 0xF4 ? 0x8F : 0xBF;
                bytes_needed = 3;
                code_point = byte & 0x07U;
            } else {
                // Stray continuation bytes, C0, C1 and F5 to FF cannot start a sequence, so each
                // becomes its own U+FFFD.
                append_code_point(text, replacement);
            }
            ++at;
            continue;
        }
        if (byte < lower || byte > upper) {
            // The sequence so far is one maximal subpart; this byte starts afresh.
            code_point = 0;
            bytes_needed = 0;
            bytes_seen = 0;
            lower = 0x80;
            upper = 0xBF;
            append_code_point(text, replacement);
            // The position stays put, and with bytes_needed at zero the next pass must consume
            // this byte, so the loop still ends. E2 82 41 gives one U+FFFD and then "A"; F0 80 80
            // gives three U+FFFD, one for each byte.
            continue;
        }
        lower = 0x80;
        upper = 0xBF;
        code_point = (code_point << 6U) | (byte & 0x3FU);
        ++bytes_seen;
        ++at;
        if (bytes_seen == bytes_needed) {
            append_code_point(text, code_point);
            code_point = 0;
            bytes_needed = 0;
            bytes_seen = 0;
        }
    }
    // Input that ends inside a sequence leaves one unfinished subpart, however many of its bytes
    // were seen: one U+FFFD.
    if (bytes_needed != 0) {
        append_code_point(text, replacement);
    }
    return text;
}

} // namespace exe_packer::fuzzing
