// What the program does between making its QApplication and running its event loop: the
// start-up benchmark runs the same, so that what it measures is the program's own start.
#pragma once

#include "window/main_window.h"

#include <memory>

namespace exe_packer::qt {

// Makes the main window and shows it, and nothing else: whatever can wait (Qt's translation, the
// session bus, the icon's images the window does not ask for) is left to where it is needed.
// Call it once the application exists; the window lives as long as the returned pointer.
std::unique_ptr<main_window> start_program();

} // namespace exe_packer::qt
