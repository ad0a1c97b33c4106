// What the program's own boxes share: an empty dialog template, their row of buttons (the first
// one the default, which Enter and Esc give too), and Ctrl+C, which copies as
// packaging/box_copy.h says.
#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace exe_packer::win32 {

// The report of a scrolling box, whose selection Ctrl+C copies.
inline constexpr int box_report_id = 100;

// The box as it shows itself, for its copy, each text made once: its title; its whole message
// with CR LF line ends (a scrolling box's heading and report together); its buttons' texts;
// report: the part of message that the report control holds, empty when the box has none.
// A report too long for an edit control stays in UTF-8 where the core holds it (LF line ends)
// and is shown by the text view: then report_utf8 is it, and message only what stands before
// it (the heading and its CR LF); both are made into the copy's characters when it is copied.
struct box_content {
    std::wstring title;
    std::wstring message;
    std::vector<std::wstring> buttons;
    std::wstring_view report;
    std::string_view report_utf8;
};

// A dialog template with a title and no controls: they are made in WM_INITDIALOG, in pixels.
std::vector<DWORD> empty_dialog_template(std::wstring_view title);

// A child control of box in font. Throws system_failure.
HWND make_box_control(HWND box, const wchar_t* window_class, const wchar_t* text, DWORD style,
                      DWORD extended_style, int id, HFONT font);

// The id of the button at index: IDOK for the first, as a dialog's default button.
int box_button_id(std::size_t index);

// Which button a WM_COMMAND id names: IDOK and IDCANCEL (Enter on no other button, Esc, the
// close button) the first; nothing for an id that is none of the box's buttons.
std::optional<std::size_t> box_button_index(int id, std::size_t button_count);

// Makes the box's buttons in font, the first one the default, each wide enough for its text,
// and has each copy the box on Ctrl+C. content must outlive the box. Throws system_failure.
std::vector<HWND> make_box_buttons(HWND box, const box_content& content, HFONT font);

// Has control (the report) copy the box on Ctrl+C too.
void copy_box_on_ctrl_c(HWND control, const box_content& content);

// The row of buttons as wide and as tall as it stands.
SIZE box_buttons_extent(const std::vector<HWND>& buttons, UINT dpi);

// The work area of the monitor that shows window most.
RECT work_area_of(HWND window);

// The size text takes in font wrapped as the system's ordinary box wraps it: at about five
// eighths of the width of work.
SIZE ordinary_box_text_size(HWND window, HFONT font, std::wstring_view text, const RECT& work);

// Sizes the box to width x height and centres it over its owner (over work when it has none),
// pulled inside work.
void place_box(HWND box, const RECT& work, int width, int height);

// Puts the row of buttons with its right edge at right and its top at top.
void place_box_buttons(const std::vector<HWND>& buttons, int right, int top, UINT dpi);

// Shows the box modally over owner until one of its buttons is pressed, and returns that
// button's index. procedure gets state in WM_INITDIALOG; failure is where it keeps why the box
// could not be laid out, rethrown here. Throws system_failure when the dialog cannot be made.
std::size_t run_box_dialog(HWND owner, std::wstring_view title, DLGPROC procedure, LPARAM state,
                           const std::exception_ptr& failure);

// The messages every box of the program answers alike. WM_INITDIALOG: lays the box out with
// lay_out, its state coming in lparam; a failure ends the dialog and is kept in state.failure,
// for the caller to report once the dialog is gone. WM_COMMAND from one of state.content's
// buttons: ends the dialog with that button's index. Nothing for any other message.
template <class State, void (*lay_out)(HWND, State&)>
std::optional<INT_PTR> handle_box_message(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
        auto* state = reinterpret_cast<State*>(lparam);
        SetWindowLongPtrW(box, DWLP_USER, lparam);
        try {
            lay_out(box, *state);
        } catch (...) {
            state->failure = std::current_exception();
            EndDialog(box, -1);
        }
        return FALSE; // the focus is set
    }
    if (message == WM_COMMAND) {
        const auto* state = reinterpret_cast<const State*>(GetWindowLongPtrW(box, DWLP_USER));
        if (state == nullptr) {
            return std::nullopt;
        }
        if (const auto pressed = box_button_index(LOWORD(wparam), state->content.buttons.size())) {
            EndDialog(box, static_cast<INT_PTR>(*pressed));
            return TRUE;
        }
    }
    return std::nullopt;
}

} // namespace exe_packer::win32
