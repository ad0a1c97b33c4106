// Text in the encoding of the user's locale, as the tool may write its report, made UTF-8. (The
// system's own description of an error is the core's: packaging/system_error.h.)
#pragma once

#include <string>
#include <string_view>

namespace exe_packer::qt {

// The character encoding of the current locale, as the C library names it ("UTF-8",
// "GB18030", "ANSI_X3.4-1968", ...). QApplication sets the locale from the environment when it
// starts.
std::string locale_codeset();

// Bytes in the named encoding as UTF-8, each undecodable byte as U+FFFD; an encoding Qt does
// not know is read as the system's. UTF-8 bytes pass through unchanged (the core repairs what
// is ill-formed).
std::string locale_text_to_utf8(std::string_view bytes, std::string_view codeset);

// The tool's standard error as UTF-8, decoded as the tool wrote it. Bytes that are valid UTF-8
// as a whole are taken as UTF-8 (a Python in a C locale writes UTF-8 whatever the locale says);
// anything else is decoded from codeset, the encoding of the user's locale. The bytes are taken
// over, so that UTF-8 goes on without a copy.
std::string standard_error_to_utf8(std::string bytes, std::string_view codeset);

} // namespace exe_packer::qt
