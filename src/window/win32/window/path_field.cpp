/*
 * Reads a window's text as UTF-8 and replaces it from UTF-16.
 */
#include "window/path_field.h"

#include "platform/text_conversion.h"

namespace exe_packer::win32 {

std::string read_path(HWND entry) {
    // The extra unit holds the terminating null: 5 characters need 6 units, cut back to 5 below.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(entry)) + 1, L'\0');
    const int length = GetWindowTextW(entry, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return to_utf8(text);
}

void store_path(HWND entry, std::wstring_view path) {
    const std::wstring text(path);
    SetWindowTextW(entry, text.c_str());
}

} // namespace exe_packer::win32
