// The program's own icon, from the PNGs compiled into the program: every size the set holds,
// so that the title bar, the taskbar and Alt+Tab each take the one that fits.
#pragma once

#include <QIcon>

namespace exe_packer::qt {

QIcon program_icon();

} // namespace exe_packer::qt
