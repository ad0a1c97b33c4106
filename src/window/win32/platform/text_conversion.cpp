#include "platform/text_conversion.h"

#include <algorithm>

namespace exe_packer::win32 {

std::wstring with_crlf_line_ends(std::wstring text) {
    const auto feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), L'\n'));
    std::size_t from = text.size();
    text.resize(text.size() + feeds);
    // From the back, so that each character moves once, a CR going in before each LF.
    for (std::size_t to = text.size(); from < to;) {
        const wchar_t c = text[--from];
        text[--to] = c;
        if (c == L'\n') {
            text[--to] = L'\r';
        }
    }
    return text;
}

} // namespace exe_packer::win32
