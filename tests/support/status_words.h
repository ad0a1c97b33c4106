// Whether this Windows has words for an exception's status: ntdll's message table, which real
// Windows has and Wine's ntdll does not. A box then carries them, or carries none.
#pragma once

#include <windows.h>

namespace exe_packer::testing {

inline bool system_words_statuses() {
    wchar_t* words = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE |
                           FORMAT_MESSAGE_IGNORE_INSERTS,
                       GetModuleHandleW(L"ntdll.dll"), 0xC0000005UL, 0,
                       reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    LocalFree(words);
    return length > 0;
}

} // namespace exe_packer::testing
