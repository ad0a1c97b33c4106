// The tool's standard error as UTF-8, decoded as the tool wrote it.
#pragma once

#include <string>
#include <string_view>

namespace exe_packer::qt {

// Bytes that are valid UTF-8 as a whole are taken as UTF-8 (a Python in a C locale writes
// UTF-8 whatever the locale says); anything else is decoded from codeset, the encoding of the
// user's locale (see locale_text.h). The bytes are taken over, so that UTF-8 goes on without a
// copy.
std::string standard_error_to_utf8(std::string bytes, std::string_view codeset);

} // namespace exe_packer::qt
