#include "window/status_reporter.h"

#include "packaging/status_text.h"
#include "platform/code_page_decoding.h"
#include "platform/text_conversion.h"

#include <algorithm>

namespace exe_packer::win32 {
namespace {

using namespace std::chrono_literals;

// A tool writes many lines a second while it works; the line changes no more often than this.
constexpr auto pause_between_lines = 100ms;

// The longest wait the system takes, short of INFINITE.
constexpr auto longest_wait = std::chrono::milliseconds(INFINITE - 1);

// Whole milliseconds that cover the duration, so that a wait never ends before it is due.
DWORD wait_ms(std::chrono::steady_clock::duration until) {
    if (until <= std::chrono::steady_clock::duration::zero()) {
        return 0;
    }
    return static_cast<DWORD>(
        std::min(std::chrono::ceil<std::chrono::milliseconds>(until), longest_wait).count());
}

} // namespace

status_reporter::status_reporter(HWND line, clock::time_point pressed)
    : line_(line), pressed_(pressed) {}

void status_reporter::start() {
    started_ = true;
    show(clock::now());
}

DWORD status_reporter::due_in_ms() const {
    if (!started_) {
        return INFINITE;
    }
    const clock::time_point now = clock::now();
    clock::duration until = pressed_ + shown_elapsed_ + 1s - now;
    if (latest_.version() != shown_version_) {
        until = std::min(until, shown_at_ + pause_between_lines - now);
    }
    return wait_ms(until);
}

void status_reporter::refresh() {
    if (!started_) {
        return;
    }
    const clock::time_point now = clock::now();
    const bool new_second = elapsed(now) != shown_elapsed_;
    const bool new_line =
        latest_.version() != shown_version_ && now - shown_at_ >= pause_between_lines;
    if (new_second || new_line) {
        show(now);
    }
}

void status_reporter::clear() noexcept {
    started_ = false;
    shown_.clear();
    SetWindowTextW(line_, L"");
    UpdateWindow(line_);
}

std::chrono::seconds status_reporter::elapsed(clock::time_point now) const {
    return std::chrono::floor<std::chrono::seconds>(now - pressed_);
}

void status_reporter::show(clock::time_point now) {
    shown_elapsed_ = elapsed(now);
    shown_version_ = latest_.version();
    shown_at_ = now;
    std::wstring text = to_utf16(status_text(shown_elapsed_, latest_.text(decode_ansi_code_page)));
    if (text != shown_) {
        shown_ = std::move(text);
        SetWindowTextW(line_, shown_.c_str());
    }
}

} // namespace exe_packer::win32
