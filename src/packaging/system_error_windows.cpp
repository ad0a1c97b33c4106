// Windows words its error codes through FormatMessageW, in the user's language.
#include "system_error_native.h"
#include "windows_text.h"

#include <array>
#include <cstdio>
#include <memory>
#include <windows.h>

namespace exe_packer {
namespace {

struct local_free {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

// A code the system has no words for, as its users and search engines know it: a failed
// HRESULT (its top bit set, as COM returns them) in hexadecimal, "HRESULT 0x80040154"; any
// other code in decimal, as GetLastError returns it.
std::string unworded_code(system_error_code code) {
    if ((code & 0x80000000UL) == 0) {
        return "Win32 error " + std::to_string(code);
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "HRESULT 0x%08lX", code);
    return text.data();
}

} // namespace

std::string native_system_description(system_error_code code) {
    wchar_t* buffer = nullptr;
    // Inserts are left as they are ("%1"): system_description fills in the first.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, local_free> owner(buffer);
    if (length == 0 || buffer == nullptr) {
        // The system has no words for it: say which code it was.
        return unworded_code(code);
    }
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    return windows::to_utf8(text);
}

} // namespace exe_packer
