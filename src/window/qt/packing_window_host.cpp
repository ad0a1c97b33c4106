#include "packing_window_host.h"

#include "boxes/message_boxes.h"
#include "child_run/child_run.h"
#include "window/attention.h"
#include "window/busy_window.h"

#include <QLineEdit>
#include <QWidget>
#include <stdexcept>

namespace exe_packer::qt {

namespace {

std::string text_of(const QLineEdit& field) {
    return field.text().toStdString();
}

} // namespace

packing_window_host::packing_window_host(QWidget& root, const QLineEdit& py_file_path,
                                         const QLineEdit& icon_file_path,
                                         const QLineEdit& output_dir_path)
    : root_(root), py_file_path_(py_file_path), icon_file_path_(icon_file_path),
      output_dir_path_(output_dir_path) {}

packing_fields packing_window_host::read_fields() {
    return {text_of(py_file_path_), text_of(icon_file_path_), text_of(output_dir_path_)};
}

run_result packing_window_host::run_tool(const std::vector<std::string>& cmd) {
    const attention_when_done attention(root_);
    child_run child(cmd);
    const busy_window busy(root_, [this, &child] {
        window_closed_ = true;
        child.stop();
    });
    return child.wait();
}

box_answer packing_window_host::show_box(box_kind kind, std::string_view title,
                                         std::string_view message, box_buttons /*buttons*/) {
    if (window_closed_) {
        return box_answer::ok;
    }
    show_message_box(root_, kind, title, message);
    return box_answer::ok;
}

void packing_window_host::open_in_file_manager(const std::string& /*target*/, bool /*select*/) {
    throw std::runtime_error("opening the file manager is not supported yet");
}

} // namespace exe_packer::qt
