#include "platform/code_page_decoding.h"

#include "packaging/utf8.h"
#include "platform/text_conversion.h"

#include <limits>
#include <stdexcept>

namespace exe_packer::win32 {
namespace {

constexpr auto replacement_wide = static_cast<wchar_t>(replacement_code_point);

// Appends the strict decoding of bytes to out; false (and nothing appended) when any byte
// does not decode.
bool decode_strictly(std::string_view bytes, UINT code_page, std::wstring& out) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::length_error("output too long to decode");
    }
    const int size = static_cast<int>(bytes.size());
    const int length =
        MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length == 0) {
        return false;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(length));
    MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data() + start,
                        length);
    return true;
}

// Character by character: one byte, or a lead byte and its trail byte in a double-byte code
// page. A character that does not decode costs one byte and one U+FFFD.
void decode_in_pieces(std::string_view bytes, UINT code_page, std::wstring& out) {
    std::size_t index = 0;
    while (index < bytes.size()) {
        const auto byte = static_cast<BYTE>(bytes[index]);
        if (IsDBCSLeadByteEx(code_page, byte) && index + 1 < bytes.size() &&
            decode_strictly(bytes.substr(index, 2), code_page, out)) {
            index += 2;
        } else if (decode_strictly(bytes.substr(index, 1), code_page, out)) {
            index += 1;
        } else {
            out.push_back(replacement_wide);
            index += 1;
        }
    }
}

} // namespace

std::string decode_code_page(std::string_view bytes, UINT code_page) {
    if (code_page == CP_UTF8 || bytes.empty()) {
        return std::string(bytes);
    }
    std::wstring text;
    if (!decode_strictly(bytes, code_page, text)) {
        text.clear();
        decode_in_pieces(bytes, code_page, text);
    }
    return to_utf8(text);
}

std::string decode_ansi_code_page(std::string_view bytes) {
    return decode_code_page(bytes, GetACP());
}

} // namespace exe_packer::win32
