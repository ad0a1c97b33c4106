#include "boxes/box_dialog.h"

#include "controls/text_view.h"
#include "packaging/box_copy.h"
#include "platform/clipboard.h"
#include "platform/device_context.h"
#include "platform/dpi_metrics.h"
#include "platform/system_failure.h"
#include "platform/text_conversion.h"
#include "platform/text_metrics.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>

namespace exe_packer::win32 {
namespace {

constexpr UINT_PTR copy_subclass_id = 1;
// The ids of the buttons after the first.
constexpr int more_buttons_first_id = 200;

// The text selected in the report, as the report shows it (CR LF line ends).
std::wstring_view selection_of(HWND report, std::wstring_view text) {
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(report, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    // Both ends are cut to the text's length, so that substr() cannot throw even if the control's
    // positions run past the text given here.
    const std::size_t from = std::min<std::size_t>(std::min(start, end), text.size());
    const std::size_t to = std::min<std::size_t>(std::max(start, end), text.size());
    return text.substr(from, to - from);
}

// The text selected in a report that the text view shows from UTF-8, in UTF-16 with CR LF.
std::wstring selection_of_view(HWND report, std::string_view text) {
    std::size_t start = 0;
    std::size_t end = 0;
    SendMessageW(report, text_view_get_selection, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    const std::size_t from = std::min(std::min(start, end), text.size());
    const std::size_t to = std::min(std::max(start, end), text.size());
    return with_crlf_line_ends(to_utf16(text.substr(from, to - from)));
}

// What Ctrl+C copies by the rule of packaging/box_copy.h, made from the texts as the box shows
// them, with CR LF line ends for the clipboard. A report kept in UTF-8 is converted here, and
// only the selection of it when there is one.
std::wstring copy_of(HWND control, const box_content& content) {
    const bool on_report = GetDlgCtrlID(control) == box_report_id;
    const bool in_utf8 = !content.report_utf8.empty();
    std::wstring selected;
    if (on_report && in_utf8) {
        selected = selection_of_view(control, content.report_utf8);
    }
    const std::wstring_view selection = !on_report ? std::wstring_view()
                                        : in_utf8  ? std::wstring_view(selected)
                                                   : selection_of(control, content.report);
    std::wstring whole;
    if (in_utf8 && selection.empty()) {
        whole = content.message +
                with_crlf_line_ends(
                    to_utf16(content.report_utf8,
                             static_cast<std::size_t>(std::count(
                                 content.report_utf8.begin(), content.report_utf8.end(), '\n'))));
    }
    const std::vector<std::wstring_view> further(content.buttons.begin() + 1,
                                                 content.buttons.end());
    return text_to_copy(wide_box_copy_source{content.title,
                                             in_utf8 ? std::wstring_view(whole)
                                                     : std::wstring_view(content.message),
                                             content.buttons.front(), selection, further},
                        L"\r\n");
}

// Ctrl+C (the WM_CHAR that TranslateMessage makes of it) on the report or a button. The
// report's control would copy its selection itself; the box copies for it, so that both
// forms of the report and the buttons keep to the one rule.
LRESULT CALLBACK copy_subclass(HWND control, UINT message, WPARAM wparam, LPARAM lparam,
                               UINT_PTR id, DWORD_PTR data) {
    if (message == WM_CHAR && wparam == 0x03) {
        const auto& content = *reinterpret_cast<const box_content*>(data);
        // An exception must not leave a window procedure through the system's code that called it,
        // so it ends here.
        try {
            if (!copy_to_clipboard(GetParent(control), copy_of(control, content))) {
                MessageBeep(MB_ICONWARNING);
            }
        } catch (const std::exception& failure) {
            // Out of memory for the copy: nothing went to the clipboard, and the box stays.
            OutputDebugStringW(to_utf16(failure.what()).c_str());
            MessageBeep(MB_ICONWARNING);
        }
        // The message goes no further: passed on, it would let the report's control do its own
        // copy as well.
        return 0;
    }
    // A subclass has to be taken off before its window is gone; the message is still passed on
    // below.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, copy_subclass, id);
    }
    return DefSubclassProc(control, message, wparam, lparam);
}

std::wstring window_text(HWND window) {
    // One more than the length, for the terminating null that GetWindowTextW writes. The length
    // may be an overestimate, so the text is then cut to the count really copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// As wide as the system's box makes its buttons, or as its text needs.
SIZE button_size(HWND button, UINT dpi) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0));
    const std::wstring text = window_text(button);
    const SIZE extent = text_extent_of(button, font, text.c_str());
    // Before scaling, a text 70 wide gives max(75, 70 + 16) = 86, and one 40 wide keeps the
    // minimum of 75.
    return {std::max<LONG>(scale_for_dpi(75, dpi), extent.cx + scale_for_dpi(16, dpi)),
            std::max<LONG>(scale_for_dpi(23, dpi), extent.cy + scale_for_dpi(8, dpi))};
}

int gap_between_buttons(UINT dpi) {
    return scale_for_dpi(7, dpi);
}

} // namespace

// The header is followed by the menu, the class and the title as WORDs. It names no controls and
// leaves the size zero. The result is held in DWORDs because the system wants a template aligned
// to them: the title "Err" makes 9 + 2 + 3 + 1 = 15 WORDs, rounded up to 8 DWORDs with a zero at
// the end.
std::vector<DWORD> empty_dialog_template(std::wstring_view title) {
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
    DLGTEMPLATE header{};
    header.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    std::memcpy(words.data(), &header, sizeof(header));
    words.push_back(0); // no menu
    words.push_back(0); // the standard dialog class
    words.insert(words.end(), title.begin(), title.end());
    words.push_back(0);
    std::vector<DWORD> aligned((words.size() + 1) / 2, 0);
    std::memcpy(aligned.data(), words.data(), words.size() * sizeof(WORD));
    return aligned;
}

// Made with no position or size, so it stays unseen until it is moved. For a child window the menu
// argument carries the control's id, which GetDlgCtrlID() gives back. A failure throws, so the
// result is never null.
HWND make_box_control(HWND box, const wchar_t* window_class, const wchar_t* text, DWORD style,
                      DWORD extended_style, int id, HFONT font) {
    HWND control = CreateWindowExW(
        extended_style, window_class, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (control == nullptr) {
        throw system_failure(GetLastError());
    }
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The first button is IDOK; the next ones are 201, 202 and so on. box_button_index() turns these
// ids back and must be kept in step.
int box_button_id(std::size_t index) {
    return index == 0 ? IDOK : more_buttons_first_id + static_cast<int>(index);
}

std::optional<std::size_t> box_button_index(int id, std::size_t button_count) {
    // Escape and the title bar's close button arrive as IDCANCEL and count as the first button. An
    // id that belongs to no button gives nullopt.
    if (id == IDOK || id == IDCANCEL) {
        return 0;
    }
    for (std::size_t index = 1; index < button_count; ++index) {
        if (id == box_button_id(index)) {
            return index;
        }
    }
    return std::nullopt;
}

// The handles come back in the order of content.buttons, which is the order the measuring and
// placing functions lay them out in.
std::vector<HWND> make_box_buttons(HWND box, const box_content& content, HFONT font) {
    std::vector<HWND> buttons;
    for (std::size_t index = 0; index < content.buttons.size(); ++index) {
        const DWORD style = (index == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
        const HWND button = make_box_control(box, L"BUTTON", content.buttons[index].c_str(), style,
                                             0, box_button_id(index), font);
        copy_box_on_ctrl_c(button, content);
        buttons.push_back(button);
    }
    return buttons;
}

// Only the address of content is stored, so it must stay valid and in place until the control is
// destroyed.
void copy_box_on_ctrl_c(HWND control, const box_content& content) {
    SetWindowSubclass(control, copy_subclass, copy_subclass_id,
                      reinterpret_cast<DWORD_PTR>(&content));
}

SIZE box_buttons_extent(const std::vector<HWND>& buttons, UINT dpi) {
    SIZE extent{0, 0};
    for (const HWND button : buttons) {
        const SIZE size = button_size(button, dpi);
        // No gap before the first button: three buttons 75 wide with gaps of 7 make 75 + 7 + 75 +
        // 7 + 75 = 239.
        extent.cx += size.cx + (extent.cx == 0 ? 0 : gap_between_buttons(dpi));
        extent.cy = std::max(extent.cy, size.cy);
    }
    return extent;
}

// The row ends exactly at right. With right at 400 and a row 239 wide, the buttons start at 161,
// 243 and 325. Both functions must use the same sizes and gaps, or the row would miss that edge.
void place_box_buttons(const std::vector<HWND>& buttons, int right, int top, UINT dpi) {
    int left = right - box_buttons_extent(buttons, dpi).cx;
    for (const HWND button : buttons) {
        const SIZE size = button_size(button, dpi);
        MoveWindow(button, left, top, size.cx, size.cy, FALSE);
        left += size.cx + gap_between_buttons(dpi);
    }
}

RECT work_area_of(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return monitor.rcWork;
    }
    // This size stands if the next call fails too.
    RECT area{0, 0, 800, 600};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

SIZE ordinary_box_text_size(HWND window, HFONT font, std::wstring_view text, const RECT& work) {
    const font_dc dc(window, font);
    // The text may take five eighths of the work area's width, 1200 of 1920, before it wraps.
    // DT_CALCRECT draws nothing and only adjusts the rectangle; DT_NOPREFIX measures an ampersand
    // as a character.
    RECT bounds{0, 0, (work.right - work.left) * 5 / 8, 0};
    DrawTextW(dc.get(), text.data(), static_cast<int>(text.size()), &bounds,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL);
    return {bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// Centred over the owner, or in the work area if there is none, then pushed back inside the work
// area.
void place_box(HWND box, const RECT& work, int width, int height) {
    RECT owner_bounds = work;
    if (const HWND owner = GetWindow(box, GW_OWNER); owner != nullptr) {
        GetWindowRect(owner, &owner_bounds);
    }
    int x = (owner_bounds.left + owner_bounds.right - width) / 2;
    int y = (owner_bounds.top + owner_bounds.bottom - height) / 2;
    // std::clamp needs an upper bound no lower than the lower one. For a box 900 wide in a work
    // area from 0 to 800 the bound would be -100; the max makes it 0, and the box starts at the
    // left edge.
    x = std::clamp(x, static_cast<int>(work.left), std::max<int>(work.left, work.right - width));
    y = std::clamp(y, static_cast<int>(work.top), std::max<int>(work.top, work.bottom - height));
    SetWindowPos(box, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

std::size_t run_box_dialog(HWND owner, std::wstring_view title, DLGPROC procedure, LPARAM state,
                           const std::exception_ptr& failure) {
    const std::vector<DWORD> layout = empty_dialog_template(title);
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(layout.data()), owner,
        procedure, state);
    // Taken by reference, so an exception stored there while the dialog ran is seen now. It is
    // checked before the result, so that the first cause is reported rather than the dialog's
    // general failure.
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (result == -1) {
        const DWORD error = GetLastError();
        // The last error can be zero even though the dialog failed; a fixed code then keeps the
        // exception from reporting success.
        throw system_failure(error != ERROR_SUCCESS ? error : ERROR_CANNOT_MAKE);
    }
    return static_cast<std::size_t>(result);
}

} // namespace exe_packer::win32
