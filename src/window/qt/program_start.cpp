#include "program_start.h"

#include "platform/toolkit_translations.h"

namespace exe_packer::qt {

started_program start_program() {
    started_program started;
    started.translations = load_toolkit_translations();
    started.window = std::make_unique<main_window>();
    started.window->show();
    return started;
}

} // namespace exe_packer::qt
