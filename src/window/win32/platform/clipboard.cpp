#include "platform/clipboard.h"

#include <cstring>
#include <memory>

namespace exe_packer::win32 {
namespace {

// Another program (or the system, passing the clipboard on to other desktops, as Wine does to
// X) may hold the clipboard open for a moment; the system has no word for when it lets go, so
// opening is tried again a few times before Ctrl+C gives up.
constexpr int clipboard_open_attempts = 50;
constexpr DWORD clipboard_retry_ms = 10;

bool open_clipboard_for(HWND window) {
    for (int attempt = 1;; ++attempt) {
        if (OpenClipboard(window) != FALSE) {
            return true;
        }
        if (attempt == clipboard_open_attempts) {
            return false;
        }
        Sleep(clipboard_retry_ms);
    }
}

// The clipboard, open for as long as this object lives.
class open_clipboard {
public:
    explicit open_clipboard(HWND window) : open_(open_clipboard_for(window)) {}
    open_clipboard(const open_clipboard&) = delete;
    open_clipboard& operator=(const open_clipboard&) = delete;
    ~open_clipboard() {
        if (open_) {
            CloseClipboard();
        }
    }
    [[nodiscard]] bool is_open() const { return open_; }

private:
    bool open_;
};

// Global memory until the clipboard takes it over.
struct global_free {
    void operator()(void* memory) const { GlobalFree(memory); }
};
using unique_global = std::unique_ptr<void, global_free>;

} // namespace

bool copy_to_clipboard(HWND window, std::wstring_view text) {
    const std::size_t bytes = text.size() * sizeof(wchar_t);
    unique_global memory(GlobalAlloc(GMEM_MOVEABLE, bytes + sizeof(wchar_t)));
    if (!memory) {
        return false;
    }
    auto* target = static_cast<wchar_t*>(GlobalLock(memory.get()));
    if (target == nullptr) {
        return false;
    }
    std::memcpy(target, text.data(), bytes);
    target[text.size()] = L'\0';
    GlobalUnlock(memory.get());
    const open_clipboard clipboard(window);
    if (!clipboard.is_open() || !EmptyClipboard() ||
        SetClipboardData(CF_UNICODETEXT, memory.get()) == nullptr) {
        return false;
    }
    static_cast<void>(memory.release()); // the clipboard's now
    return true;
}

} // namespace exe_packer::win32
