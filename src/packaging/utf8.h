// The small UTF-8 facts the core's text rules share: the replacement character, which bytes
// continue a character, and the line ends a child may write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace exe_packer {

// U+FFFD, what stands for bytes that do not decode.
inline constexpr char32_t replacement_code_point = 0xFFFD;
inline constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// 10xxxxxx: a byte that continues a character rather than starting one.
constexpr bool is_continuation_byte(char c) {
    return (static_cast<std::uint8_t>(c) & 0xC0U) == 0x80U;
}

// Either byte ends a line: LF, CR LF and a lone CR are all one line end.
inline constexpr std::string_view line_end_bytes = "\r\n";

// The bytes of the line end at bytes[at] when that is a CR: two for CR LF, one for a lone CR,
// both of which read as one LF.
constexpr std::size_t carriage_return_length(std::string_view bytes, std::size_t at) {
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
}

} // namespace exe_packer
