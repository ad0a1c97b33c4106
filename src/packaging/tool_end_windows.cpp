// Windows: the tool ended with an exception's status, which ntdll's message table words in the
// user's language.
#include "tool_end.h"
#include "windows_text.h"

#include <memory>
#include <windows.h>

namespace exe_packer {
namespace {

struct local_free {
    void operator()(wchar_t* text) const { LocalFree(text); }
};

// ntdll is in every process already, so nothing is loaded, least of all from the program's
// folder.
std::string status_description(std::uint32_t status) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) {
        return {};
    }
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       ntdll, status, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<wchar_t, local_free> owner(buffer);
    if (length == 0 || buffer == nullptr) {
        return {};
    }
    return windows::to_utf8(std::wstring_view(buffer, length));
}

} // namespace

std::string abnormal_end_line(int exit_status) {
    const auto status = static_cast<std::uint32_t>(exit_status);
    return status_end_line(status, status_description(status));
}

} // namespace exe_packer
