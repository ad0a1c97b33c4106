#include "packing_window_host.h"

#include "boxes/message_boxes.h"
#include "child_run/child_run.h"
#include "platform/file_manager.h"
#include "window/attention.h"
#include "window/path_field.h"

namespace exe_packer::win32 {

packing_fields packing_window_host::read_fields() {
    packing_fields fields;
    fields.py_file = read_path(controls_.py_file_path);
    fields.icon_file = read_path(controls_.icon_file_path);
    fields.output_dir = read_path(controls_.output_dir_path);
    return fields;
}

run_result packing_window_host::run_tool(const std::vector<std::string>& cmd) {
    const attention_when_done attention(controls_.root);
    return run_child(cmd, controls_.root);
}

box_answer packing_window_host::show_box(box_kind kind, std::string_view title,
                                         std::string_view message, box_buttons buttons) {
    return win32::show_box(controls_.root, kind, title, message, buttons);
}

void packing_window_host::open_in_file_manager(const std::string& target, bool select) {
    win32::open_in_file_manager(target, select);
}

} // namespace exe_packer::win32
