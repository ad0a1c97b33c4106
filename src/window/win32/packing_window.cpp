#include "packing_window.h"

#include "packing_window_host.h"

namespace exe_packer::win32 {

main_window& create_packing_window(HINSTANCE instance) {
    return create_main_window(instance, [](main_window& window) { start_packing(window); });
}

} // namespace exe_packer::win32
