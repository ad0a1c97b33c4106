// Reading what the program put on the clipboard.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace exe_packer::win32::testing {

// The clipboard's text now, or "<clipboard busy>" when it cannot be opened.
std::wstring clipboard();

// Empties the clipboard, once whoever holds it open has let go. Each wait here that runs out
// fails the test, naming what it waited for.
void empty_clipboard();

// Empties the clipboard, runs copy (which makes the program copy, in its own time), and returns
// the text the program put there: once the clipboard's sequence number says it has changed and
// the program has closed it again. Empty when nothing changed. The wait for the change never
// opens the clipboard, so it cannot stand in the way of the copy it waits for.
std::wstring clipboard_after(const std::function<void()>& copy);

// The comparison of a copied text with the one expected, both maybe huge: on a mismatch, their
// sizes and where they first differ.
::testing::AssertionResult same_text(const std::wstring& actual, const std::wstring& expected);

} // namespace exe_packer::win32::testing
