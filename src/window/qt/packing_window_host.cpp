#include "window_packing_host.h"

#include "attention.h"
#include "input_blocker.h"
#include "message_boxes.h"
#include "tool_process.h"

#include <QLineEdit>
#include <QWidget>

namespace exe_packer::qt {

namespace {

std::string text_of(const QLineEdit& field) {
    return field.text().toStdString();
}

} // namespace

window_packing_host::window_packing_host(QWidget& root, const QLineEdit& py_file_path,
                                         const QLineEdit& icon_file_path,
                                         const QLineEdit& output_dir_path)
    : root_(root), py_file_path_(py_file_path), icon_file_path_(icon_file_path),
      output_dir_path_(output_dir_path) {}

packing_fields window_packing_host::read_fields() {
    return {text_of(py_file_path_), text_of(icon_file_path_), text_of(output_dir_path_)};
}

run_result window_packing_host::run_tool(const std::vector<std::string>& cmd) {
    const attention_when_done attention(root_);
    tool_process tool(cmd);
    const input_blocker blocker(root_, [this, &tool] {
        window_closed_ = true;
        tool.stop();
    });
    return tool.wait();
}

void window_packing_host::show_box(box_kind kind, std::string_view title,
                                   std::string_view message) {
    if (window_closed_) {
        return;
    }
    show_message_box(root_, kind, title, message);
}

} // namespace exe_packer::qt
