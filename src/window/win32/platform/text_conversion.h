// UTF-8 inside the program, UTF-16 at the Win32 boundary. The conversion itself is the core's
// (packaging/windows_text.h, which its own Windows variants use): one converter for the program.
#pragma once

#include "packaging/windows_text.h"

#include <string>
#include <string_view>

namespace exe_packer::win32 {

// Ill-formed input becomes U+FFFD; nothing is dropped.
using windows::to_utf16;
using windows::to_utf8;

// Each LF becomes CR LF, as a multi-line edit control and the clipboard want them. For the
// core's texts, whose lines end in LF alone (it has turned CR LF and lone CR into LF already).
std::wstring with_crlf_line_ends(std::wstring text);

} // namespace exe_packer::win32
