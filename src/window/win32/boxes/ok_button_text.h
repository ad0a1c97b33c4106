// The system's own word for the OK button of its message boxes, in the user's language
// (确定 on a Chinese system), so that the program's own box reads as the system's.
#pragma once

#include <string>

namespace exe_packer::win32 {

// Windows says it through user32's MB_GetString; Wine, which has no such function, keeps it in
// the dialog template its user32 builds message boxes from. "OK" when neither tells.
std::wstring ok_button_text();

} // namespace exe_packer::win32
