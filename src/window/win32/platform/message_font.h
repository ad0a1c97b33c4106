// The font of the window's controls and of the program's own boxes: the system's message font.
#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

namespace exe_packer::win32 {

// The font of message boxes (NONCLIENTMETRICS lfMessageFont) at dpi. Throws system_failure.
unique_font create_message_font(UINT dpi);

} // namespace exe_packer::win32
