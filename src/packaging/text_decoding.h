// Turning the bytes a child wrote into text fit for a box.
#pragma once

#include <string>
#include <string_view>

namespace exe_packer {

// Returns bytes as UTF-8 with every ill-formed sequence replaced by U+FFFD, one replacement
// for each maximal ill-formed subpart (the Unicode recommended practice). NUL bytes are kept.
std::string to_valid_utf8(std::string_view bytes);

// Every CR LF, and every lone CR, becomes one LF.
std::string normalise_newlines(std::string_view text);

// A child's bytes as a box shows them: valid UTF-8, LF line ends, and each NUL byte as U+FFFD,
// since the platforms' boxes would end the text at the first NUL.
std::string to_display_text(std::string_view bytes);

} // namespace exe_packer
