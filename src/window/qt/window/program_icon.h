// The program's own icon, compiled into the program from the PNGs the release ships: every size
// the set holds, so that the title bar, the taskbar and Alt+Tab each take the one that fits. A
// size's image is made when it is first asked for, not when the icon is made.
#pragma once

#include <QIcon>

namespace exe_packer::qt {

QIcon program_icon();

} // namespace exe_packer::qt
