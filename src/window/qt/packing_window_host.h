// The packing flow's view of the Qt window: its three fields, the child run, the boxes.
#pragma once

#include "packaging/waiting_flow.h"
#include "packaging/window_layout.h"
#include "window/main_window.h"

#include <array>

class QWidget;

namespace exe_packer::qt {

class status_line;

class packing_window_host final : public waiting_packing_host {
public:
    packing_window_host(QWidget& root,
                        const std::array<path_row_widgets, layout::path_rows.size()>& rows,
                        status_line& status);

    packing_fields read_fields() override;
    // The window takes no input until the child has exited. A request to close the window
    // meanwhile ends the tool and everything it started, and then throws run_abandoned. The
    // status line shows the run meanwhile, and is empty again when this returns or throws.
    run_result run_tool(const std::vector<std::string>& cmd) override;
    box_answer show_box(box_kind kind, std::string_view title, std::string_view message,
                        box_buttons buttons) override;
    // Through platform/file_manager.h. A failure that is known only later, once the packing
    // flow is over, shows its error box over the window then.
    void open_in_file_manager(const std::string& target, bool select) override;

    // True when the window was asked to close during the run; it is the caller's to close it
    // once the packing flow has returned.
    [[nodiscard]] bool close_requested() const { return close_requested_; }

private:
    QWidget& root_;
    const std::array<path_row_widgets, layout::path_rows.size()>& rows_;
    status_line& status_;
    bool close_requested_ = false;
};

} // namespace exe_packer::qt
