#include "platform/text_conversion.h"

namespace exe_packer::win32 {

std::wstring with_crlf_line_ends(std::wstring_view text) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t index = 0; index < text.size(); ++index) {
        const wchar_t c = text[index];
        if (c == L'\r') {
            result.append(L"\r\n");
            if (index + 1 < text.size() && text[index + 1] == L'\n') {
                ++index;
            }
        } else if (c == L'\n') {
            result.append(L"\r\n");
        } else {
            result.push_back(c);
        }
    }
    return result;
}

} // namespace exe_packer::win32
