#include "platform/system_failure.h"

#include "platform/text_conversion.h"

#include <memory>

namespace exe_packer::win32 {
namespace {

struct local_free {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

} // namespace

std::string describe_system_error(DWORD code, std::string_view first_insert) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, local_free> owner(buffer);
    if (length == 0 || buffer == nullptr) {
        // The system has no words for it: say which code it was.
        return "Win32 error " + std::to_string(code);
    }
    std::wstring_view text(buffer, length);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.remove_suffix(1);
    }
    std::string description = to_utf8(text);
    if (!first_insert.empty()) {
        constexpr std::string_view placeholder = "%1";
        for (std::size_t at = description.find(placeholder); at != std::string::npos;
             at = description.find(placeholder, at + first_insert.size())) {
            description.replace(at, placeholder.size(), first_insert);
        }
    }
    return description;
}

system_failure::system_failure(DWORD code)
    : std::runtime_error(describe_system_error(code)), code_(code) {}

tool_start_failure start_failure(DWORD code, std::string_view program) {
    tool_start_failure failure(describe_system_error(code, program));
    return failure;
}

} // namespace exe_packer::win32
