// The packing flow carried out for the Qt window: the boxes and the file manager asked for at
// once, the run started and followed from the event loop. While a run exists the window is
// busy (busy_window.h) and its status line shows the run.
#pragma once

#include "packaging/start_packing.h"

#include <QObject>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace exe_packer::qt {

class status_line;

class packing_window_host final : public packing_host {
public:
    packing_window_host(QWidget& root, status_line& status);
    packing_window_host(const packing_window_host&) = delete;
    packing_window_host& operator=(const packing_window_host&) = delete;
    packing_window_host(packing_window_host&&) = delete;
    packing_window_host& operator=(packing_window_host&&) = delete;
    ~packing_window_host() override;

    // The start button was pressed with these fields.
    void start_packing(packing_fields fields);

    // The window is closing: a run ends now, the tool and everything it started with it, and
    // no outcome follows.
    void stop_run();

    box_answer show_box(box_kind kind, std::string_view title, std::string_view message,
                        box_buttons buttons, box_text text) override;
    // Through platform/file_manager.h. A failure that is known only later, once the packing
    // flow is over, shows its error box over the window then.
    void open_in_file_manager(const std::string& target, bool select) override;

private:
    class window_run;

    void carry_out(packing_step step);
    void start_run(const std::vector<std::string>& cmd);
    void end_run(run_result result);

    QWidget& root_;
    status_line& status_;
    packing_flow flow_;
    std::unique_ptr<window_run> run_;
    // The end of a run is delivered to it, and dropped with the host.
    QObject receiver_;
};

} // namespace exe_packer::qt
