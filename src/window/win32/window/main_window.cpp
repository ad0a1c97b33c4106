#include "window/main_window.h"

#include "packaging/texts.h"
#include "packaging/window_layout.h"
#include "packing_window_host.h"
#include "platform/dpi_metrics.h"
#include "platform/message_font.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"
#include "platform/unique_handle.h"
#include "window/action_state.h"
#include "window/busy_window.h"
#include "window/file_drop.h"
#include "window/grid_layout.h"
#include "window/taskbar_progress.h"
#include "window/window_icons.h"
#include "window_actions.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace exe_packer::win32 {
namespace {

constexpr DWORD root_style = WS_OVERLAPPEDWINDOW;
constexpr DWORD root_extended_style = 0;

struct window_state {
    main_window_controls controls;
    HINSTANCE instance = nullptr; // where the window's icon comes from
    unique_font font;
    window_icons icons; // set on root at dpi
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    HWND last_focus = nullptr;
    std::unique_ptr<file_drop> drop; // revoked in WM_DESTROY, while root still exists
    layout::extent grid_size{};      // what the grid needs, at dpi; zero until laid out
    action_state action;
    bool owned_by_window = false; // freed in WM_NCDESTROY
    taskbar_progress taskbar;
};

// Marks the time a button's action runs: a request to close the window meanwhile waits for
// its end, so that the window is never destroyed under the action's feet.
class action_scope {
public:
    explicit action_scope(window_state& state) : state_(state) { state_.action.in_action = true; }
    action_scope(const action_scope&) = delete;
    action_scope& operator=(const action_scope&) = delete;
    ~action_scope() {
        state_.action.in_action = false;
        if (state_.action.close_requested) {
            PostMessageW(state_.controls.root, WM_CLOSE, 0, 0);
        }
    }

private:
    window_state& state_;
};

window_state* state_of(HWND root) {
    return reinterpret_cast<window_state*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

HWND make_child(HWND root, const wchar_t* window_class, std::string_view text, DWORD style,
                DWORD extended_style, int id) {
    const std::wstring wide = to_utf16(text);
    HWND child = CreateWindowExW(
        extended_style, window_class, wide.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, root,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (child == nullptr) {
        throw system_failure(GetLastError());
    }
    return child;
}

// Creates a path row's label, field and browse button, in this order.
path_row_controls make_path_row(HWND root, std::size_t row) {
    path_row_controls made;
    made.label =
        make_child(root, L"STATIC", layout::path_rows[row].label, SS_RIGHT | SS_NOPREFIX, 0, -1);
    made.path = make_child(root, L"EDIT", "", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
                           path_field_id(row));
    made.browse = make_child(root, L"BUTTON", text::browse_button, BS_PUSHBUTTON | WS_TABSTOP, 0,
                             browse_button_id(row));
    return made;
}

// In creation order, which is also the tab order: row by row its label, its field and its
// browse button, then the start button. Last the status line, which is text to read, never a
// tab stop: no ampersand in a tool's line is taken for a mnemonic, nothing wraps, and what does
// not fit is drawn with an ellipsis while its window text stays whole.
void create_controls(window_state& state) {
    main_window_controls& controls = state.controls;
    const HWND root = controls.root;
    for (std::size_t row = 0; row < controls.path_rows.size(); ++row) {
        controls.path_rows[row] = make_path_row(root, row);
    }
    controls.start_packing_button = make_child(root, L"BUTTON", text::start_button,
                                               BS_PUSHBUTTON | WS_TABSTOP, 0, start_packing_id);
    controls.status_line = make_child(
        root, L"STATIC", "", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, 0, status_line_id);
}

void set_font(HWND control, HFONT font) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

int client_width_of(HWND root) {
    RECT client{};
    GetClientRect(root, &client);
    return client.right - client.left;
}

// Places the grid in the width the client area has now.
void place_controls(window_state& state) {
    state.grid_size = lay_out_grid(state.controls, state.font.get(), state.dpi,
                                   client_width_of(state.controls.root));
}

void lay_out(window_state& state) {
    const HFONT font = state.font.get();
    for (const path_row_controls& row : state.controls.path_rows) {
        set_font(row.label, font);
        set_font(row.path, font);
        set_font(row.browse, font);
    }
    set_font(state.controls.start_packing_button, font);
    set_font(state.controls.status_line, font);
    place_controls(state);
}

// The client size the window is meant to have at dpi: 530 by 220, scaled.
layout::extent wanted_client_size(UINT dpi) {
    return {scale_for_dpi(layout::window_width, dpi), scale_for_dpi(layout::window_height, dpi)};
}

// The outer size whose client area is client at dpi.
SIZE outer_size(layout::extent client, UINT dpi) {
    RECT bounds{0, 0, client.width, client.height};
    AdjustWindowRectExForDpi(&bounds, root_style, FALSE, root_extended_style, dpi);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void on_command(window_state& state, int id) {
    const main_window_controls& controls = state.controls;
    if (!IsWindowEnabled(controls.root) || state.action.run || state.action.close_requested) {
        // A click that reaches a disabled window (posted to a button, say) does nothing, nor
        // does one that comes after the window was asked to close.
        return;
    }
    const action_scope action(state);
    switch (id) {
    case browse_button_id(0):
        select_py_file(controls);
        break;
    case browse_button_id(1):
        select_icon_file(controls);
        break;
    case browse_button_id(2):
        select_output_dir(controls);
        break;
    case start_packing_id:
        start_packing(controls);
        break;
    default:
        break;
    }
}

void on_dpi_changed(window_state& state, UINT dpi, const RECT& suggested) {
    try {
        state.dpi = dpi;
        state.font = create_message_font(dpi);
        state.icons = set_window_icons(state.controls.root, state.instance, dpi);
        lay_out(state);
    } catch (const std::exception& failure) {
        // The window keeps its old font and places; say why for a debugger.
        OutputDebugStringW(to_utf16(failure.what()).c_str());
        return;
    }
    // Where the system suggests, as large as it suggests, unless the grid needs more.
    const SIZE needed = outer_size(state.grid_size, dpi);
    SetWindowPos(state.controls.root, nullptr, suggested.left, suggested.top,
                 std::max<int>(suggested.right - suggested.left, needed.cx),
                 std::max<int>(suggested.bottom - suggested.top, needed.cy),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window is never smaller than its grid, so that no control is ever cut off.
void on_get_min_max_info(const window_state& state, MINMAXINFO& limits) {
    if (state.grid_size.width == 0) {
        return; // not laid out yet
    }
    const SIZE least = outer_size(state.grid_size, state.dpi);
    limits.ptMinTrackSize.x = std::max<LONG>(limits.ptMinTrackSize.x, least.cx);
    limits.ptMinTrackSize.y = std::max<LONG>(limits.ptMinTrackSize.y, least.cy);
}

// Focus goes back to the control that had it, as in a dialog.
void on_activate(window_state& state, bool active) {
    if (!active) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(state.controls.root, focus)) {
            state.last_focus = focus;
        }
        return;
    }
    SetFocus(state.last_focus != nullptr ? state.last_focus : state.controls.path_rows[0].path);
}

// A window that cannot take drops still does all the rest; a debugger says why.
void accept_file_drops(window_state& state) {
    try {
        state.drop = std::make_unique<file_drop>(state.controls);
    } catch (const std::exception& failure) {
        OutputDebugStringW(to_utf16(failure.what()).c_str());
    }
}

// Stops the run, if there is one: the tool and everything it started end now.
void stop_run(window_state& state) {
    if (state.action.run) {
        state.action.run.reset();
        show_busy(state.controls.root, false);
    }
}

// A request to close the window: its close button, Alt+F4, the taskbar or Task Manager. A run
// of the tool ends at once, and the window closes. During a button's action (a picker or a box
// over the window) the request is kept, and the window closes once the action is over. True
// when the request was kept.
bool on_close_request(window_state& state) {
    stop_run(state);
    if (!state.action.in_action) {
        return false;
    }
    state.action.close_requested = true;
    return true;
}

// A busy window shows the busy cursor, and a press on its close button is a request to close.
LRESULT on_busy_set_cursor(window_state& state, LPARAM lparam) {
    if (is_close_button_press(state.controls.root, lparam)) {
        PostMessageW(state.controls.root, WM_CLOSE, 0, 0);
    }
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return TRUE;
}

// A wider window gives the entry column the extra width; rows stay at the top.
void on_size(window_state& state, WPARAM kind) {
    if (kind == SIZE_MINIMIZED || state.grid_size.width == 0) {
        return;
    }
    try {
        place_controls(state);
    } catch (const std::exception& failure) {
        // The controls keep their places; say why for a debugger.
        OutputDebugStringW(to_utf16(failure.what()).c_str());
    }
}

void on_destroy(window_state& state) {
    stop_run(state);
    state.drop.reset();
    PostQuitMessage(0);
}

// Freed with the window once create_main_window has handed it over; before that (a window that
// failed to be created) create_main_window still owns it.
void on_nc_destroy(HWND root, window_state* state) {
    SetWindowLongPtrW(root, GWLP_USERDATA, 0);
    if (state->owned_by_window) {
        const std::unique_ptr<window_state> owner(state);
    }
}

LRESULT handle(HWND root, window_state& state, UINT message, WPARAM wparam, LPARAM lparam) {
    if (const UINT created = taskbar_button_created_message(); created != 0 && message == created) {
        state.taskbar.on_button_created(root);
        return 0;
    }
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED && lparam != 0) {
            on_command(state, LOWORD(wparam));
        }
        return 0;
    case WM_ACTIVATE:
        on_activate(state, LOWORD(wparam) != WA_INACTIVE);
        return 0;
    case WM_SETCURSOR:
        return state.action.run ? on_busy_set_cursor(state, lparam)
                                : DefWindowProcW(root, message, wparam, lparam);
    case WM_CLOSE:
        return on_close_request(state) ? 0 : DefWindowProcW(root, message, wparam, lparam);
    case WM_SYSCOMMAND:
        // The system would not close a window that is disabled during a run.
        return (wparam & 0xFFF0) == SC_CLOSE && on_close_request(state)
                   ? 0
                   : DefWindowProcW(root, message, wparam, lparam);
    case WM_GETMINMAXINFO:
        on_get_min_max_info(state, *reinterpret_cast<MINMAXINFO*>(lparam));
        return 0;
    case WM_SIZE:
        on_size(state, wparam);
        return 0;
    case WM_DPICHANGED:
        on_dpi_changed(state, HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_DESTROY:
        on_destroy(state);
        return 0;
    default:
        return DefWindowProcW(root, message, wparam, lparam);
    }
}

LRESULT CALLBACK root_procedure(HWND root, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* state = static_cast<window_state*>(
            reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
        state->controls.root = root;
        SetWindowLongPtrW(root, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
        return DefWindowProcW(root, message, wparam, lparam);
    }
    window_state* state = state_of(root);
    if (state == nullptr) {
        return DefWindowProcW(root, message, wparam, lparam);
    }
    if (message == WM_NCDESTROY) {
        on_nc_destroy(root, state);
        return 0;
    }
    return handle(root, *state, message, wparam, lparam);
}

void register_window_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    if (GetClassInfoExW(instance, root_class_name, &window_class)) {
        return;
    }
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = root_procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.lpszClassName = root_class_name;
    if (RegisterClassExW(&window_class) == 0) {
        throw system_failure(GetLastError());
    }
}

} // namespace

HWND create_main_window(HINSTANCE instance) {
    register_window_class(instance);
    auto state = std::make_unique<window_state>();
    state->instance = instance;
    state->dpi = dpi_of(nullptr);
    const SIZE size = outer_size(wanted_client_size(state->dpi), state->dpi);
    const std::wstring title = to_utf16(text::window_title);
    window_state* owned = state.get();
    HWND root = CreateWindowExW(root_extended_style, root_class_name, title.c_str(), root_style,
                                CW_USEDEFAULT, CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr,
                                instance, owned);
    if (root == nullptr) {
        throw system_failure(GetLastError());
    }
    owned->owned_by_window = true;
    static_cast<void>(state.release()); // the window owns it now, until WM_NCDESTROY
    try {
        create_controls(*owned);
        owned->dpi = dpi_of(root);
        owned->font = create_message_font(owned->dpi);
        owned->icons = set_window_icons(root, instance, owned->dpi);
        lay_out(*owned);
        // The wanted size, or larger where a font or a language needs more room, so that no
        // control lies outside the window when it opens.
        const SIZE actual =
            outer_size(layout::first_window_size(wanted_client_size(owned->dpi), owned->grid_size),
                       owned->dpi);
        SetWindowPos(root, nullptr, 0, 0, actual.cx, actual.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        accept_file_drops(*owned);
        // The shell's word that the taskbar button exists reaches an elevated window too.
        ChangeWindowMessageFilterEx(root, taskbar_button_created_message(), MSGFLT_ALLOW, nullptr);
    } catch (...) {
        DestroyWindow(root);
        throw;
    }
    return root;
}

main_window_controls controls_of(HWND root) {
    const window_state* state = state_of(root);
    return state != nullptr ? state->controls : main_window_controls{};
}

taskbar_progress* taskbar_progress_of(HWND root) {
    window_state* state = state_of(root);
    return state != nullptr ? &state->taskbar : nullptr;
}

void start_run(HWND root, std::unique_ptr<window_run> run) {
    window_state* state = state_of(root);
    if (state == nullptr) {
        return; // the window is gone: so is the run
    }
    state->action.run = std::move(run);
    show_busy(root, true);
}

bool is_busy(HWND root) {
    const window_state* state = state_of(root);
    return state != nullptr && state->action.run != nullptr;
}

window_run* run_of(HWND root) {
    window_state* state = IsWindow(root) ? state_of(root) : nullptr;
    return state != nullptr ? state->action.run.get() : nullptr;
}

// A run that is over is let go of first, so that the window is itself again when the run's
// boxes, or the next run, come.
void run_woken(HWND root, std::optional<std::size_t> signalled) {
    window_state* state = IsWindow(root) ? state_of(root) : nullptr;
    if (state == nullptr || !state->action.run || !state->action.run->woken(signalled)) {
        return;
    }
    const std::unique_ptr<window_run> over = std::move(state->action.run);
    show_busy(root, false);
    const action_scope action(*state);
    over->ended();
}

} // namespace exe_packer::win32
