#include "window/status_reporter.h"

#include "packaging/status_fit.h"
#include "packaging/status_text.h"
#include "platform/code_page_decoding.h"
#include "platform/device_context.h"
#include "platform/text_conversion.h"

#include <algorithm>
#include <cmath>
#include <commctrl.h>

namespace exe_packer::win32 {
namespace {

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

// The bar's value from empty to full, and its width and the gap before it in widths of the
// line's digit zero: slim, and short enough to leave the row to the text.
constexpr int bar_full = 1000;
constexpr int bar_digits = 8;
constexpr int gap_digits = 1;
constexpr UINT_PTR painting_subclass = 1;

HFONT font_of(HWND window) {
    return reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
}

int text_width_in(HDC dc, std::string_view text) {
    const std::wstring wide = to_utf16(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

int digit_width(HDC dc) {
    return text_width_in(dc, "0");
}

// Draws the line as the static control would, its text shortened to the room the bar leaves;
// the bar, a child, paints itself.
void paint(HWND window, const status_reporter& line) {
    const paint_scope painting(window);
    const HDC dc = painting.get();
    RECT client{};
    GetClientRect(window, &client);
    auto* brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window), WM_CTLCOLORSTATIC,
                                                        reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(window)));
    FillRect(dc, &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE));
    const HGDIOBJ previous = SelectObject(dc, font_of(window));
    const int room =
        client.right - (line.bar() != nullptr ? (bar_digits + gap_digits) * digit_width(dc) : 0);
    const std::wstring text = line.drawn_text(dc, std::max(room, 0));
    SetBkMode(dc, TRANSPARENT);
    RECT area = client;
    area.right = std::max(room, 0);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previous);
}

LRESULT CALLBACK paint_line(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                            DWORD_PTR line) {
    if (message == WM_PAINT) {
        paint(window, *reinterpret_cast<const status_reporter*>(line));
        return 0;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

// The slim bar at the right end of line, vertically centred.
HWND make_bar(HWND line) {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&classes);
    RECT client{};
    GetClientRect(line, &client);
    const font_dc dc(line, font_of(line));
    const int width = std::min(bar_digits * digit_width(dc.get()), static_cast<int>(client.right));
    const int height = std::max(static_cast<int>(client.bottom) / 3, 4);
    const std::wstring name = to_utf16(progress_text(0));
    const HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, name.c_str(), WS_CHILD | WS_VISIBLE,
                                     client.right - width, (client.bottom - height) / 2, width,
                                     height, line, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (bar != nullptr) {
        SendMessageW(bar, PBM_SETRANGE32, 0, bar_full);
    }
    return bar;
}

} // namespace

status_reporter::status_reporter(HWND line, clock::time_point pressed)
    : line_(line), pressed_(pressed) {}

status_reporter::~status_reporter() {
    if (started_) {
        clear();
    }
}

void status_reporter::start() {
    started_ = true;
    SetWindowLongPtrW(line_, GWL_STYLE, GetWindowLongPtrW(line_, GWL_STYLE) | WS_CLIPCHILDREN);
    SetWindowSubclass(line_, paint_line, painting_subclass, reinterpret_cast<DWORD_PTR>(this));
    bar_ = make_bar(line_);
    show(clock::now());
}

std::wstring status_reporter::drawn_text(HDC dc, int room) const {
    return to_utf16(
        fitted_status_text(shown_elapsed_, shown_step_, shown_latest_, room,
                           [dc](std::string_view text) { return text_width_in(dc, text); }));
}

status_versions status_reporter::versions() const {
    return {latest_.version(), progress_.version(), progress_.step()};
}

DWORD status_reporter::due_in_ms() const {
    if (!started_) {
        return INFINITE;
    }
    return wait_ms(schedule_.due_in(clock::now() - pressed_, versions()));
}

void status_reporter::refresh() {
    if (!started_) {
        return;
    }
    const clock::time_point now = clock::now();
    if (schedule_.due(now - pressed_, versions())) {
        show(now);
    }
}

void status_reporter::clear() noexcept {
    if (bar_ != nullptr) {
        DestroyWindow(bar_);
        bar_ = nullptr;
    }
    if (started_) {
        RemoveWindowSubclass(line_, paint_line, painting_subclass);
    }
    started_ = false;
    shown_.clear();
    SetWindowTextW(line_, L"");
    InvalidateRect(line_, nullptr, TRUE);
    UpdateWindow(line_);
}

void status_reporter::show(clock::time_point now) {
    shown_elapsed_ = schedule_.drawn(now - pressed_, versions());
    shown_step_ = progress_.step();
    shown_latest_ = latest_.text(decode_ansi_code_page);
    std::wstring text = to_utf16(status_text(shown_elapsed_, shown_step_, shown_latest_));
    if (text != shown_) {
        shown_ = std::move(text);
        SetWindowTextW(line_, shown_.c_str());
        InvalidateRect(line_, nullptr, TRUE);
    }
    show_bar();
}

// Forward only, and short of full until the tool has ended; its window text, which a screen
// reader reads as its name, says the same part as its value.
void status_reporter::show_bar() {
    const int value =
        std::clamp(static_cast<int>(std::floor(progress_.fraction() * bar_full)), 0, bar_full - 1);
    if (bar_ == nullptr || value <= shown_bar_) {
        return;
    }
    shown_bar_ = value;
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(value), 0);
    SetWindowTextW(bar_, to_utf16(progress_text(value * 100 / bar_full)).c_str());
}

} // namespace exe_packer::win32
