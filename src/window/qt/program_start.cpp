#include "program_start.h"

#include "packing_window.h"

namespace exe_packer::qt {

std::unique_ptr<main_window> start_program() {
    std::unique_ptr<main_window> window = std::make_unique<packing_window>();
    window->show();
    return window;
}

} // namespace exe_packer::qt
