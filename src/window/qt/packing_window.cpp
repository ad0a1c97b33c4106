#include "packing_window.h"

#include <utility>

namespace exe_packer::qt {

packing_window::packing_window() : host_(*this, status()) {
    connect(this, &main_window::start_pressed, this,
            [this](packing_fields fields) { host_.start_packing(std::move(fields)); });
    connect(this, &main_window::closing, this, [this] { host_.stop_run(); });
}

} // namespace exe_packer::qt
