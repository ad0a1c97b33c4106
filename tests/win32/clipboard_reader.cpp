#include "clipboard_reader.h"

#include <chrono>
#include <thread>
#include <windows.h>

namespace exe_packer::win32::testing {

std::wstring clipboard() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) {
        return L"<clipboard busy>";
    }
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void empty_clipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

std::wstring clipboard_once_filled() {
    std::wstring text;
    for (int wait = 0; wait < 500 && text.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = clipboard();
        if (text == L"<clipboard busy>") {
            text.clear();
        }
    }
    return text;
}

} // namespace exe_packer::win32::testing
