/*
 * Decodes the text from its front, one UTF-8 character at a time, and stops at the first that
 * settles the answer.
 */
#include "blank_field.h"

#include "text_decoding.h"

namespace exe_packer {
namespace {

// Unicode's White_Space.
constexpr bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

bool is_blank_field(std::string_view text) {
    while (!text.empty()) {
        const utf8_character read = read_utf8_character(text);
        // Malformed bytes count as content, so a field holding them is not blank.
        if (!read.well_formed || !is_white_space(read.code_point)) {
            return false;
        }
        text.remove_prefix(read.length);
    }
    return true;
}

} // namespace exe_packer
