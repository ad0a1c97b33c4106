#include "program_start.h"

namespace exe_packer::qt {

started_program start_program() {
    started_program started;
    started.window = std::make_unique<main_window>();
    started.window->show();
    return started;
}

} // namespace exe_packer::qt
