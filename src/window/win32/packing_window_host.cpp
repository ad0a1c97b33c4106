#include "packing_window_host.h"

#include "boxes/message_boxes.h"
#include "child_run/child_run.h"
#include "platform/file_manager.h"
#include "window/attention.h"
#include "window/path_field.h"
#include "window/status_line.h"
#include "window/taskbar_progress.h"

namespace exe_packer::win32 {
namespace {

// A run as the window shows it: the status line and the taskbar button.
class shown_run final : public run_progress {
public:
    shown_run(const main_window_controls& controls, std::chrono::steady_clock::time_point pressed)
        : status_(controls.status_line, pressed), taskbar_(taskbar_progress_of(controls.root)) {}

    void started() override {
        status_.start();
        if (taskbar_ != nullptr) {
            taskbar_->show_running(true);
        }
    }
    void standard_error(std::string_view bytes) override { status_.take(bytes); }
    [[nodiscard]] DWORD refresh_due_in_ms() override { return status_.due_in_ms(); }
    void refresh() override { status_.refresh(); }
    void ended() noexcept override {
        status_.clear();
        if (taskbar_ != nullptr) {
            taskbar_->show_running(false);
        }
    }

private:
    status_line status_;
    taskbar_progress* taskbar_;
};

} // namespace

packing_fields packing_window_host::read_fields() {
    packing_fields fields;
    for (std::size_t row = 0; row < controls_.path_rows.size(); ++row) {
        fields.*layout::path_rows[row].value = read_path(controls_.path_rows[row].path);
    }
    return fields;
}

run_result packing_window_host::run_tool(const std::vector<std::string>& cmd) {
    const attention_when_done attention(controls_.root);
    shown_run shown(controls_, pressed_);
    return run_child(cmd, controls_.root, shown);
}

box_answer packing_window_host::show_box(box_kind kind, std::string_view title,
                                         std::string_view message, box_buttons buttons) {
    return win32::show_box(controls_.root, kind, title, message, buttons);
}

void packing_window_host::open_in_file_manager(const std::string& target, bool select) {
    win32::open_in_file_manager(target, select);
}

} // namespace exe_packer::win32
