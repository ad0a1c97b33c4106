#include "controls/text_view.h"

#include "control_classes.h"
#include "controls/shown_units.h"
#include "controls/text_view_state.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <windowsx.h>

namespace exe_packer::win32 {
namespace {

using namespace text_view_detail;

// Null before WM_NCCREATE has stored the state and again once WM_NCDESTROY has cleared it.
view_state* state_of(HWND view) {
    return reinterpret_cast<view_state*>(GetWindowLongPtrW(view, GWLP_USERDATA));
}

// The coordinates are signed: with the mouse captured, a point left of or above the view is
// negative, and drag_to scrolls on that. LOWORD would turn -5 into 65531.
POINT point_of(LPARAM lparam) {
    return POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
}

// A UTF-16 position as the system sees the text, as a byte position of it.
std::size_t byte_position(const view_state& state, std::size_t units) {
    return byte_of_shown_unit(state.text, units, true);
}

std::size_t unit_position(const view_state& state, std::size_t bytes) {
    return shown_units(state.text.substr(0, bytes), true);
}

// Only the part that fits is converted.
LRESULT on_get_text(const view_state& state, WPARAM capacity, LPARAM buffer) {
    if (capacity == 0 || buffer == 0) {
        return 0;
    }
    const std::wstring shown = shown_text(state.text.substr(0, byte_position(state, capacity - 1)));
    const std::size_t count = std::min<std::size_t>(capacity - 1, shown.size());
    auto* target = reinterpret_cast<wchar_t*>(buffer);
    std::copy_n(shown.data(), count, target);
    target[count] = L'\0';
    return static_cast<LRESULT>(count);
}

LRESULT show_text(HWND view, view_state& state, std::string_view text) {
    state.text = text;
    state.lines = utf8_text_lines(state.text);
    state.top = 0;
    state.left = 0;
    state.anchor = state.caret = 0;
    if (state.font != nullptr) {
        measure_font(view, state);
    }
    update_scroll_bars(view, state);
    InvalidateRect(view, nullptr, FALSE);
    return TRUE;
}

LRESULT on_set_text(HWND view, view_state& state, const wchar_t* text) {
    state.owned = to_utf8(text != nullptr ? std::wstring_view(text) : std::wstring_view());
    return show_text(view, state, state.owned);
}

void on_set_font(HWND view, view_state& state, HFONT font, bool redraw) {
    state.font = font;
    // Measuring comes first, because the scroll ranges are worked out from the line height,
    // padding and widest line it sets.
    measure_font(view, state);
    update_scroll_bars(view, state);
    if (redraw) {
        InvalidateRect(view, nullptr, FALSE);
    }
}

// EM_GETSEL as an edit control answers it, in UTF-16 units of the text as the system sees it.
LRESULT on_get_selection(const view_state& state, WPARAM start, LPARAM end) {
    const auto [from_byte, to_byte] = selection(state);
    const std::size_t from = unit_position(state, from_byte);
    const std::size_t to = from_byte == to_byte ? from : unit_position(state, to_byte);
    if (start != 0) {
        *reinterpret_cast<DWORD*>(start) = static_cast<DWORD>(from);
    }
    if (end != 0) {
        *reinterpret_cast<DWORD*>(end) = static_cast<DWORD>(to);
    }
    return from > 0xFFFF || to > 0xFFFF ? -1 : MAKELRESULT(from, to);
}

// EM_SETSEL as an edit control takes it: a start of -1 drops the selection, an end of -1 means
// the end of the text.
void on_set_selection(HWND view, view_state& state, WPARAM start_position, LPARAM end_position) {
    const auto start = static_cast<INT_PTR>(start_position);
    if (start < 0) {
        set_selection(view, state, state.caret, state.caret);
    } else {
        const std::size_t end = end_position < 0
                                    ? state.text.size()
                                    : byte_position(state, static_cast<std::size_t>(end_position));
        set_selection(view, state, byte_position(state, static_cast<std::size_t>(start)), end);
    }
}

// Ctrl with a letter arrives in WM_CHAR as a control code. Other characters are dropped, as the
// text can't be edited.
void on_char(HWND view, view_state& state, WPARAM character) {
    if (character == 0x03) { // Ctrl+C
        copy_selection(view, state);
    } else if (character == 0x01) { // Ctrl+A
        set_selection(view, state, 0, state.text.size());
    }
}

void on_size(HWND view, view_state& state) {
    // A taller or wider view may leave top or left beyond its new limit, so this pulls them back
    // before the repaint. The whole view is invalidated because the class has no redraw styles.
    update_scroll_bars(view, state);
    InvalidateRect(view, nullptr, FALSE);
}

// The messages an edit control answers about its text, font and selection.
std::optional<LRESULT> on_edit_message(HWND view, view_state& state, UINT message, WPARAM wparam,
                                       LPARAM lparam) {
    switch (message) {
    case WM_SETTEXT:
        return on_set_text(view, state, reinterpret_cast<const wchar_t*>(lparam));
    case text_view_show_text:
        state.owned.clear();
        state.owned.shrink_to_fit();
        return show_text(view, state, *reinterpret_cast<const std::string_view*>(lparam));
    case text_view_get_selection: {
        const auto [from, to] = selection(state);
        *reinterpret_cast<std::size_t*>(wparam) = from;
        *reinterpret_cast<std::size_t*>(lparam) = to;
        return 0;
    }
    case WM_GETTEXT:
        return on_get_text(state, wparam, lparam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(shown_units(state.text, true));
    case EM_GETLINECOUNT:
        return static_cast<LRESULT>(state.lines.count());
    case EM_GETFIRSTVISIBLELINE:
        return static_cast<LRESULT>(state.top);
    case WM_SETFONT:
        on_set_font(view, state, reinterpret_cast<HFONT>(wparam), LOWORD(lparam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state.font);
    case EM_GETSEL:
        return on_get_selection(state, wparam, lparam);
    case EM_SETSEL:
        on_set_selection(view, state, wparam, lparam);
        return 0;
    case WM_COPY:
        copy_selection(view, state);
        return 0;
    default:
        return std::nullopt;
    }
}

// The keyboard, the focus and the scroll bars.
std::optional<LRESULT> on_key_message(HWND view, view_state& state, UINT message, WPARAM wparam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Arrows and characters come here; Enter, Esc and Tab stay with the dialog.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CHAR:
        on_char(view, state, wparam);
        return 0;
    case WM_KEYDOWN:
        on_key(view, state, wparam);
        return 0;
    case WM_SETFOCUS:
        on_set_focus(view, state);
        return 0;
    case WM_KILLFOCUS:
        on_kill_focus(state);
        return 0;
    case WM_VSCROLL:
        on_scroll(view, state, SB_VERT, wparam);
        return 0;
    case WM_HSCROLL:
        on_scroll(view, state, SB_HORZ, wparam);
        return 0;
    default:
        return std::nullopt;
    }
}

// The mouse, and the timer that scrolls while it drags outside.
std::optional<LRESULT> on_mouse_message(HWND view, view_state& state, UINT message, WPARAM wparam,
                                        LPARAM lparam) {
    switch (message) {
    case WM_MOUSEWHEEL:
        on_wheel(view, state, GET_WHEEL_DELTA_WPARAM(wparam));
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(view, state, wparam, point_of(lparam));
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(view, state, point_of(lparam));
        return 0;
    case WM_LBUTTONUP:
        on_button_up(view, state, point_of(lparam));
        return 0;
    // on_button_up only releases the capture; the message that follows from the system ends the
    // drag and stops its timer. Losing the capture to another window ends it the same way.
    case WM_CAPTURECHANGED:
        on_capture_changed(view, state);
        return 0;
    case WM_TIMER:
        on_timer(view, state, wparam);
        return 0;
    default:
        return std::nullopt;
    }
}

// An answer of 0 still counts as an answer: the optional is empty only when a handler doesn't know
// the message, and only then is the next one asked.
LRESULT handle(HWND view, view_state& state, UINT message, WPARAM wparam, LPARAM lparam) {
    if (const auto answer = on_edit_message(view, state, message, wparam, lparam)) {
        return *answer;
    }
    if (const auto answer = on_key_message(view, state, message, wparam)) {
        return *answer;
    }
    if (const auto answer = on_mouse_message(view, state, message, wparam, lparam)) {
        return *answer;
    }
    switch (message) {
    case WM_SIZE:
        on_size(view, state);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers all of it
    case WM_PAINT:
        paint(view, state);
        return 0;
    default:
        return DefWindowProcW(view, message, wparam, lparam);
    }
}

LRESULT CALLBACK view_procedure(HWND view, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        // Owned by the window from here on and freed at WM_NCDESTROY.
        SetWindowLongPtrW(view, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(std::make_unique<view_state>().release()));
        return DefWindowProcW(view, message, wparam, lparam);
    }
    if (message == WM_NCDESTROY) {
        // The state lives until this block returns, but the window's pointer to it is cleared
        // first, so a message sent during DefWindowProcW finds no state.
        const std::unique_ptr<view_state> owned(state_of(view));
        SetWindowLongPtrW(view, GWLP_USERDATA, 0);
        return DefWindowProcW(view, message, wparam, lparam);
    }
    view_state* state = state_of(view);
    // Some messages, such as WM_GETMINMAXINFO, can reach a window before WM_NCCREATE.
    if (state == nullptr) {
        return DefWindowProcW(view, message, wparam, lparam);
    }
    try {
        return handle(view, *state, message, wparam, lparam);
    } catch (const std::exception&) {
        // A window procedure must not throw through the system's code; a failed paint or
        // measurement leaves the view as it was, and the user hears that something failed.
        MessageBeep(MB_ICONWARNING);
        if (message == WM_PAINT) {
            // A region left invalid would bring WM_PAINT back at once, and the failure and its
            // beep would repeat without end.
            ValidateRect(view, nullptr);
        }
        return 0;
    }
}

} // namespace

namespace text_view_detail {

std::wstring shown_text(std::string_view part) {
    const std::wstring wide = to_utf16(part);
    std::wstring shown;
    shown.reserve(wide.size() +
                  static_cast<std::size_t>(std::count(part.begin(), part.end(), '\n')));
    for (std::size_t at = 0; at < wide.size(); ++at) {
        if (wide[at] == L'\n' && (at == 0 || wide[at - 1] != L'\r')) {
            shown.push_back(L'\r');
        }
        shown.push_back(wide[at]);
    }
    return shown;
}

} // namespace text_view_detail

void register_text_view_class() {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // A second call finds the class and does nothing.
    if (GetClassInfoExW(instance, text_view_class, &window_class) != FALSE) {
        return;
    }
    // The query used the same structure, so it is cleared before being filled. No background brush
    // is set, since WM_ERASEBKGND is answered without erasing.
    window_class = WNDCLASSEXW{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = view_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    window_class.lpszClassName = text_view_class;
    if (RegisterClassExW(&window_class) == 0) {
        throw system_failure(GetLastError());
    }
}

} // namespace exe_packer::win32
