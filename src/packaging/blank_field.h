// Which fields count as not given.
#pragma once

#include <string_view>

namespace exe_packer {

// Whether a field's text (UTF-8) is empty or only whitespace: spaces, tabs, the ideographic
// space of a Chinese input method, the no-break and the other spaces of Unicode. Such a field
// names no file, so it is taken as empty; a path that merely begins or ends with spaces is
// something else, and is used as it is.
bool is_blank_field(std::string_view text);

} // namespace exe_packer
