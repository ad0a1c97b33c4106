// Turning the bytes a child wrote into text fit for a box.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace exe_packer {

// Returns bytes as UTF-8 with every ill-formed sequence replaced by U+FFFD, one replacement
// for each maximal ill-formed subpart (the Unicode recommended practice). NUL bytes are kept.
std::string to_valid_utf8(std::string_view bytes);

// True when bytes are well-formed UTF-8 from the first to the last.
bool is_valid_utf8(std::string_view bytes);

// The length of the sequence at the end of bytes that is well formed so far but lacks its last
// bytes (1 to 3), or 0: what a read that ended inside a character leaves over.
std::size_t incomplete_utf8_tail(std::string_view bytes);

// The character that begins bytes (not empty). Well formed: its code point and its length.
// Otherwise the length of its maximal ill-formed subpart, what one U+FFFD stands for; complete
// tells whether that subpart is cut short by the end of bytes alone (more bytes might still
// make it a character) or broken by a byte that cannot continue it.
struct utf8_character {
    char32_t code_point = 0;
    std::size_t length = 1;
    bool well_formed = false;
    bool cut_by_end = false;
};
utf8_character read_utf8_character(std::string_view bytes);

// True when a character set's name, as nl_langinfo(CODESET) or a locale gives it, names UTF-8
// ("UTF-8", "utf8", "UTF_8"): case, '-' and '_' do not count.
bool is_utf8_codeset(std::string_view codeset);

// Decodes bytes from the system's encoding into UTF-8 (the ANSI code page on Windows, the
// locale's encoding elsewhere), each undecodable byte as U+FFFD.
using system_decoder = std::function<std::string(std::string_view bytes)>;

// The tool's standard error as UTF-8. Python writes UTF-8 to a pipe in a C or POSIX locale
// and, from Python 3.15, everywhere; older ones write the system's encoding. So bytes that are
// valid UTF-8 as a whole are taken as UTF-8, and anything else is handed to decode_system.
// The bytes are taken over, so that UTF-8 goes on without a copy.
std::string decode_tool_output(std::string bytes, const system_decoder& decode_system);

} // namespace exe_packer
