/*
 * Reads the clipboard in single attempts and leaves the retrying to wait_on. clipboard_after()
 * empties it, runs the copy, waits for the sequence number to move, then polls clipboard() until
 * text arrives. The busy marker passes between these two as an ordinary string, so both must spell
 * it alike.
 */
#include "clipboard_reader.h"

#include "platform/text_conversion.h"
#include "ui_driver.h"

#include <algorithm>
#include <windows.h>

namespace exe_packer::win32::testing {

std::wstring clipboard() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) {
        return L"<clipboard busy>";
    }
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars != nullptr) {
            // Copied while locked: the memory belongs to the clipboard and may go once it is
            // closed.
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void empty_clipboard() {
    if (wait_on([] { return OpenClipboard(nullptr) != FALSE; },
                "the clipboard to be let go, to empty it")) {
        EmptyClipboard();
        CloseClipboard();
    }
}

std::wstring clipboard_after(const std::function<void()>& copy) {
    empty_clipboard();
    // Taken after the emptying, which moves the number too and would otherwise pass for the
    // program's copy.
    const DWORD before = GetClipboardSequenceNumber();
    copy();
    if (!wait_on([before] { return GetClipboardSequenceNumber() != before; },
                 "the program to change the clipboard")) {
        return {};
    }
    // The program empties the clipboard and then sets its text, holding it open in between:
    // the text is there once the clipboard can be opened and holds some.
    std::wstring text;
    wait_on(
        [&text] {
            text = clipboard();
            return text != L"<clipboard busy>" && !text.empty();
        },
        "the program's text on the clipboard");
    return text == L"<clipboard busy>" ? std::wstring() : text;
}

::testing::AssertionResult same_text(const std::wstring& actual, const std::wstring& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    const auto differ =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(differ.first - actual.begin());
    // A difference at 100 shows characters 60 to 179, one at 10 starts from 0. If one text is a
    // prefix of the other, at is the shorter length, so substr never starts past either end.
    const std::size_t from = at > 40 ? at - 40 : 0;
    const auto around = [&](const std::wstring& text) { return to_utf8(text.substr(from, 120)); };
    return ::testing::AssertionFailure()
           << actual.size() << " characters where " << expected.size()
           << " were expected, first differing at " << at << ": \"" << around(actual)
           << "\" where \"" << around(expected) << "\" was expected";
}

} // namespace exe_packer::win32::testing
