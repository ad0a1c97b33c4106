#include "program_start.h"

namespace exe_packer::qt {

std::unique_ptr<main_window> start_program() {
    auto window = std::make_unique<main_window>();
    window->show();
    return window;
}

} // namespace exe_packer::qt
