// The packing flow's view of the main window: its fields, its child runs and its boxes.
#pragma once

#include "packaging/waiting_flow.h"
#include "window/main_window.h"

#include <chrono>

namespace exe_packer::win32 {

class packing_window_host final : public waiting_packing_host {
public:
    // Made when the start button has been pressed: the status line counts from here.
    explicit packing_window_host(const main_window_controls& controls) : controls_(controls) {}

    packing_fields read_fields() override;
    // The window takes no input until the child has exited. A request to close the window
    // meanwhile ends the tool and everything it started, and then throws run_abandoned. The
    // status line and the taskbar button show the run meanwhile, and show nothing again when
    // this returns or throws.
    run_result run_tool(const std::vector<std::string>& cmd) override;
    box_answer show_box(box_kind kind, std::string_view title, std::string_view message,
                        box_buttons buttons) override;
    void open_in_file_manager(const std::string& target, bool select) override;

private:
    main_window_controls controls_;
    std::chrono::steady_clock::time_point pressed_ = std::chrono::steady_clock::now();
};

// The start button: the packing flow of the core, run against this window.
void start_packing(const main_window_controls& controls);

} // namespace exe_packer::win32
