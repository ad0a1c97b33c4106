// A build takes from seconds to minutes, and the user works elsewhere meanwhile: when the tool
// ends while the window is not the active one, the window asks for attention (the window
// manager marks it, the task bar highlights it) until the user brings it to the front. No
// text, no sound.
#pragma once

class QWidget;

namespace exe_packer::qt {

// Asks for attention on root's behalf if root is not active: at the end of a child run, before
// its result box is shown.
void ask_for_attention(QWidget& root);

} // namespace exe_packer::qt
