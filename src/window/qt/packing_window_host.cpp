#include "packing_window_host.h"

#include "boxes/message_boxes.h"
#include "child_run/child_run.h"
#include "packaging/outcome.h"
#include "packaging/result_location.h"
#include "platform/file_manager.h"
#include "window/attention.h"
#include "window/busy_window.h"
#include "window/run_status.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace exe_packer::qt {

packing_window_host::packing_window_host(
    QWidget& root, const std::array<path_row_widgets, layout::path_rows.size()>& rows,
    status_line& status)
    : root_(root), rows_(rows), status_(status) {}

packing_fields packing_window_host::read_fields() {
    packing_fields fields;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        fields.*layout::path_rows[row].value = rows_[row].field->text().toStdString();
    }
    return fields;
}

run_result packing_window_host::run_tool(const std::vector<std::string>& cmd) {
    const attention_when_done attention(root_);
    // Outlives the child, which hands it standard error to the last byte; cleared when it goes.
    run_status status(status_);
    child_run child(cmd, [&status](std::string_view bytes) { status.standard_error_read(bytes); });
    const busy_window busy(root_, [this, &child] {
        close_requested_ = true;
        child.stop();
    });
    run_result result = child.wait();
    // Whatever the tool managed before it was ended is no outcome the user asked for.
    if (close_requested_) {
        throw run_abandoned();
    }
    return result;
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
