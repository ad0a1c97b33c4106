// UTF-8 inside the program, UTF-16 at the Win32 boundary.
#pragma once

#include <string>
#include <string_view>

namespace exe_packer::win32 {

// Ill-formed input becomes U+FFFD; nothing is dropped.
std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

// LF, CR LF and lone CR all become CR LF, as a multi-line edit control wants them.
std::wstring with_crlf_line_ends(std::wstring_view text);

} // namespace exe_packer::win32
