// Text in a Windows code page made UTF-8: a console program such as the tool writes its report
// in the ANSI code page.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// Decodes bytes in code_page and returns UTF-8. Every byte that does not decode becomes U+FFFD
// and decoding goes on after it. For UTF-8 (65001) the bytes are returned as they are: the core
// repairs ill-formed UTF-8 itself.
std::string decode_code_page(std::string_view bytes, UINT code_page);

// The same in this system's ANSI code page, the one the tool writes its report in.
std::string decode_ansi_code_page(std::string_view bytes);

} // namespace exe_packer::win32
