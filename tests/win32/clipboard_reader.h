// Reading what the program put on the clipboard.
#pragma once

#include <string>

namespace exe_packer::win32::testing {

// The clipboard's text now, or "<clipboard busy>" when it cannot be opened.
std::wstring clipboard();

void empty_clipboard();

// The clipboard's text once something has put text there (or empty after five seconds).
std::wstring clipboard_once_filled();

} // namespace exe_packer::win32::testing
