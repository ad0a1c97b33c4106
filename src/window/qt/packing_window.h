// The program's window: the main window with the packing flow behind its start button.
#pragma once

#include "packing_window_host.h"
#include "window/main_window.h"

namespace exe_packer::qt {

class packing_window final : public main_window {
public:
    packing_window();

private:
    packing_window_host host_;
};

} // namespace exe_packer::qt
