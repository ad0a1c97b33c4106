// UTF-8 in the core, UTF-16 where the Windows variants of its headers call the system. Built
// on Windows only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace exe_packer::windows {

// Ill-formed input becomes U+FFFD; nothing is dropped. spare: room kept for that many more
// units, so that a long text can grow by them in place.
std::wstring to_utf16(std::string_view utf8, std::size_t spare = 0);
std::string to_utf8(std::wstring_view utf16);

} // namespace exe_packer::windows
