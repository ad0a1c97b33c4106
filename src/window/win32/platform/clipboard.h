// Putting text on the clipboard, as Ctrl+C does in the program's boxes.
#pragma once

#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// Puts text on the clipboard for window; false when the clipboard could not take it.
bool copy_to_clipboard(HWND window, std::wstring_view text);

} // namespace exe_packer::win32
