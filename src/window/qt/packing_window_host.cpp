#include "packing_window_host.h"

#include "boxes/message_boxes.h"
#include "child_run/child_run.h"
#include "packaging/outcome.h"
#include "packaging/result_location.h"
#include "platform/file_manager.h"
#include "platform/text_conversion.h"
#include "window/attention.h"
#include "window/busy_window.h"
#include "window/run_status.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <utility>

namespace exe_packer::qt {

// A run as the window shows it, from its start until it goes.
class packing_window_host::window_run {
public:
    window_run(QWidget& root, status_line& line, const std::vector<std::string>& cmd,
               std::function<void(run_result)> ended)
        : status_(line), busy_(root),
          child_(
              cmd, [this](std::string_view bytes) { status_.standard_error_read(bytes); },
              std::move(ended)) {}

private:
    // Outlives the child, which hands it standard error to the last byte; clears the line when
    // it goes.
    run_status status_;
    busy_window busy_;
    child_run child_;
};

packing_window_host::packing_window_host(QWidget& root, status_line& status)
    : root_(root), status_(status) {}

packing_window_host::~packing_window_host() = default;

void packing_window_host::start_packing(packing_fields fields) {
    carry_out(flow_.start_packing(std::move(fields)));
}

void packing_window_host::stop_run() {
    run_.reset();
}

void packing_window_host::carry_out(packing_step step) {
    try {
        if (const auto cmd = take_steps(flow_, std::move(step), *this)) {
            start_run(*cmd);
        }
    } catch (const std::exception& failure) {
        // The packing flow's own error box could not be shown; try once more, plainly.
        const box error = unexpected_error_box(failure.what());
        QMessageBox::critical(&root_, from_utf8(error.title), from_utf8(error.message));
    }
}

void packing_window_host::start_run(const std::vector<std::string>& cmd) {
    try {
        // The end is taken from the event loop, not from inside the child's own signal, so
        // that the run can go then.
        run_ = std::make_unique<window_run>(root_, status_, cmd, [this](run_result result) {
            QMetaObject::invokeMethod(
                &receiver_,
                [this, result = std::move(result)]() mutable { end_run(std::move(result)); },
                Qt::QueuedConnection);
        });
    } catch (...) {
        ask_for_attention(root_);
        carry_out(flow_.failed(std::current_exception()));
    }
}

void packing_window_host::end_run(run_result result) {
    // Stopped meanwhile: the window is closing, and no outcome follows.
    if (!run_) {
        return;
    }
    run_.reset();
    ask_for_attention(root_);
    carry_out(flow_.run_ended(std::move(result)));
}

box_answer packing_window_host::show_box(box_kind kind, std::string_view title,
                                         std::string_view message, box_buttons buttons,
                                         box_text text) {
    return show_message_box(root_, kind, title, message, buttons, text);
}

void packing_window_host::open_in_file_manager(const std::string& target, bool select) {
    show_in_file_manager(QString::fromStdString(target), select,
                         [root = QPointer<QWidget>(&root_), folder = folder_of({target, select})](
                             open_failure_cause cause, const QString& description) {
                             if (root) {
                                 const box error =
                                     open_failure_box(folder, cause, description.toStdString());
                                 show_message_box(*root, error.kind, error.title, error.message,
                                                  error.buttons, error.text);
                             }
                         });
}

} // namespace exe_packer::qt
