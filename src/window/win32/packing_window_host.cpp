#include "packing_window_host.h"

#include "boxes/message_boxes.h"
#include "child_run/child_run.h"
#include "packaging/outcome.h"
#include "packaging/waiting_flow.h"
#include "platform/file_manager.h"
#include "window/attention.h"
#include "window/busy_window.h"
#include "window/path_field.h"
#include "window/status_line.h"
#include "window/taskbar_progress.h"

namespace exe_packer::win32 {
namespace {

// A run as the window shows it, from now until it goes: the status line and the taskbar button.
class run_status {
public:
    run_status(const main_window_controls& controls, std::chrono::steady_clock::time_point pressed)
        : line_(controls.status_line, pressed), taskbar_(taskbar_progress_of(controls.root)) {
        line_.start();
        if (taskbar_ != nullptr) {
            taskbar_->show_running(true);
        }
    }
    run_status(const run_status&) = delete;
    run_status& operator=(const run_status&) = delete;
    run_status(run_status&&) = delete;
    run_status& operator=(run_status&&) = delete;
    ~run_status() {
        line_.clear();
        if (taskbar_ != nullptr) {
            taskbar_->show_running(false);
        }
    }

    void standard_error_read(std::string_view bytes) { line_.take(bytes); }
    [[nodiscard]] DWORD due_in_ms() const { return line_.due_in_ms(); }
    void refresh() { line_.refresh(); }

private:
    status_line line_;
    taskbar_progress* taskbar_;
};

// The wait for the tool, lent the busy window's handling of messages and the status line's clock.
class window_wait final : public run_waiter {
public:
    window_wait(busy_window& busy, run_status& status) : busy_(busy), status_(status) {}

    [[nodiscard]] DWORD due_in_ms() override { return status_.due_in_ms(); }
    void messages_arrived() override { busy_.handle_messages(); }
    void woken() override { status_.refresh(); }

private:
    busy_window& busy_;
    run_status& status_;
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
    // Outlives the child, which hands it standard error to the last byte; cleared when it goes.
    run_status status(controls_, pressed_);
    child_run child(cmd, [&status](std::string_view bytes) { status.standard_error_read(bytes); });
    bool close_requested = false;
    busy_window busy(controls_.root, [&close_requested, &child] {
        close_requested = true;
        child.stop();
    });
    window_wait waiting(busy, status);
    run_result result = child.wait(waiting);
    // Whatever the tool managed before it was ended is no outcome the user asked for.
    if (close_requested) {
        throw run_abandoned();
    }
    return result;
}

box_answer packing_window_host::show_box(box_kind kind, std::string_view title,
                                         std::string_view message, box_buttons buttons) {
    return win32::show_box(controls_.root, kind, title, message, buttons);
}

void packing_window_host::open_in_file_manager(const std::string& target, bool select) {
    win32::open_in_file_manager(target, select);
}

void start_packing(const main_window_controls& controls) {
    packing_window_host host(controls);
    try {
        exe_packer::start_packing(host);
    } catch (const std::exception& failure) {
        // Even the error box failed; one more try with the plainest box there is.
        const box error = unexpected_error_box(failure.what());
        show_plainest_box(controls.root, error.title, error.message);
    }
}

} // namespace exe_packer::win32
