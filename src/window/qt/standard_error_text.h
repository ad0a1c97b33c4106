// The tool's standard error as UTF-8, decoded from the encoding of the user's locale.
#pragma once

#include <QByteArray>
#include <string>
#include <string_view>

namespace exe_packer::qt {

// The character encoding of the current locale, as the C library names it ("UTF-8", ...).
// QApplication sets the locale from the environment when it starts.
std::string locale_codeset();

// UTF-8 bytes pass through unchanged (the core repairs what is ill-formed); any other encoding
// is decoded by name, or as the system's encoding when Qt does not know the name, with every
// undecodable byte becoming U+FFFD.
// The bytes are taken over, so that UTF-8 is handed on without a copy.
std::string standard_error_to_utf8(std::string bytes, std::string_view codeset);
std::string standard_error_to_utf8(const QByteArray& bytes, std::string_view codeset);

} // namespace exe_packer::qt
