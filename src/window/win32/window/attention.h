// A build takes from seconds to minutes, and the user works elsewhere meanwhile: when the tool
// ends while the window is not in the foreground, its task bar button and caption flash until
// the user brings it to the front. No text, no sound.
#pragma once

#include <windows.h>

namespace exe_packer::win32 {

// Flashes root if it is not the foreground window: at the end of a child run, before its
// result box is shown.
void ask_for_attention(HWND root);

} // namespace exe_packer::win32
