#include "packing_window_host.h"

#include "boxes/message_boxes.h"
#include "child_run/child_run.h"
#include "packaging/outcome.h"
#include "platform/file_manager.h"
#include "window/attention.h"
#include "window/main_window.h"
#include "window/path_field.h"
#include "window/status_reporter.h"
#include "window/taskbar_progress.h"
#include "window/window_run.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

namespace exe_packer::win32 {
namespace {

using clock = std::chrono::steady_clock;

void carry_out(main_window& window, packing_flow flow, packing_step step,
               clock::time_point pressed);

// A run as the window shows it, from its start until it goes: the status line and the taskbar
// button, and the flow that goes on once the tool has ended.
class packing_run final : public window_run {
public:
    // Takes flow over once the tool has started; one that cannot start leaves it as it was.
    packing_run(main_window& window, packing_flow& flow, const std::vector<std::string>& cmd,
                clock::time_point pressed)
        : window_(window), pressed_(pressed), reporter_(window.controls.status_line, pressed),
          child_(
              cmd, [this](std::string_view bytes) { reporter_.standard_error_read(bytes); },
              [this](run_result result) { result_ = std::move(result); }) {
        flow_ = std::move(flow);
        reporter_.start();
        window_.taskbar.show_running(true);
    }
    packing_run(const packing_run&) = delete;
    packing_run& operator=(const packing_run&) = delete;
    packing_run(packing_run&&) = delete;
    packing_run& operator=(packing_run&&) = delete;
    ~packing_run() override { show_idle(); }

    std::span<const HANDLE> handles() override { return child_.handles(); }
    DWORD due_in_ms() override { return reporter_.due_in_ms(); }

    bool woken(std::optional<std::size_t> signalled) override {
        try {
            child_.woken(signalled);
        } catch (...) {
            failure_ = std::current_exception();
            return true;
        }
        reporter_.refresh();
        show_progress();
        return result_.has_value();
    }

    void ended() override {
        show_idle();
        ask_for_attention(window_.controls.root);
        packing_step next =
            failure_ ? flow_.failed(failure_) : flow_.run_ended(std::move(*result_));
        result_.reset();
        carry_out(window_, std::move(flow_), std::move(next), pressed_);
    }

private:
    void show_progress() noexcept {
        const build_progress& progress = reporter_.progress();
        if (progress.version() != shown_progress_) {
            shown_progress_ = progress.version();
            window_.taskbar.show_progress(progress.step(), progress.fraction());
        }
    }

    void show_idle() noexcept {
        if (!running_) {
            return;
        }
        running_ = false;
        reporter_.clear();
        window_.taskbar.show_running(false);
    }

    main_window& window_; // which holds the run
    packing_flow flow_;
    clock::time_point pressed_;
    std::optional<run_result> result_;
    std::exception_ptr failure_;
    bool running_ = true;              // the line and the taskbar show the run
    std::uint64_t shown_progress_ = 0; // the progress's version the taskbar shows
    // Outlives the child, which hands it standard error to the last byte.
    status_reporter reporter_;
    child_run child_;
};

// Takes the flow's steps from step on; a run is handed to the window, which waits for it in its
// message loop.
void carry_out(main_window& window, packing_flow flow, packing_step step,
               clock::time_point pressed) {
    const main_window_controls& controls = window.controls;
    packing_window_host host(controls);
    try {
        for (;;) {
            const auto cmd = take_steps(flow, std::move(step), host);
            if (!cmd) {
                return;
            }
            try {
                start_run(window, std::make_unique<packing_run>(window, flow, *cmd, pressed));
                return;
            } catch (...) {
                ask_for_attention(controls.root);
                step = flow.failed(std::current_exception());
            }
        }
    } catch (const std::exception& failure) {
        // Even the error box failed; one more try with the plainest box there is.
        const box error = unexpected_error_box(failure.what());
        show_plainest_box(controls.root, error.title, error.message);
    }
}

} // namespace

box_answer packing_window_host::show_box(box_kind kind, std::string_view title,
                                         std::string_view message, box_buttons buttons,
                                         box_text text) {
    return win32::show_box(controls_.root, kind, title, message, buttons, text);
}

void packing_window_host::open_in_file_manager(const std::string& target, bool select) {
    win32::open_in_file_manager(target, select);
}

void start_packing(main_window& window) {
    const clock::time_point pressed = clock::now();
    const main_window_controls& controls = window.controls;
    packing_fields fields;
    for (std::size_t row = 0; row < controls.path_rows.size(); ++row) {
        fields.*layout::path_rows[row].value = read_path(controls.path_rows[row].path);
    }
    packing_flow flow;
    packing_step first = flow.start_packing(std::move(fields));
    carry_out(window, std::move(flow), std::move(first), pressed);
}

} // namespace exe_packer::win32
