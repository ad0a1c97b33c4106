// The three path values live in their entry fields: the text shown is the value.
#pragma once

#include <string>
#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// The whole text of entry, in UTF-8, exactly as it stands.
std::string read_path(HWND entry);

// Replaces the whole text of entry; the field shows it at once.
void store_path(HWND entry, std::wstring_view path);

} // namespace exe_packer::win32
