// The packing flow carried out for the main window: the boxes and the file manager asked for at
// once, a run started and handed to the window's one message loop, which tells it when the
// tool has ended.
#pragma once

#include "packaging/start_packing.h"
#include "window/main_window.h"

namespace exe_packer::win32 {

class packing_window_host final : public packing_host {
public:
    explicit packing_window_host(const main_window_controls& controls) : controls_(controls) {}

    box_answer show_box(box_kind kind, std::string_view title, std::string_view message,
                        box_buttons buttons, box_text text) override;
    void open_in_file_manager(const std::string& target, bool select) override;

private:
    main_window_controls controls_;
};

// The start button: the packing flow of the core, begun with the window's fields.
void start_packing(const main_window_controls& controls);

} // namespace exe_packer::win32
