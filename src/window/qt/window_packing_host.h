// The packing flow's view of the Qt window: its three fields, the child run, the boxes.
#pragma once

#include "packaging/packing_host.h"

class QLineEdit;
class QWidget;

namespace exe_packer::qt {

class window_packing_host final : public packing_host {
public:
    window_packing_host(QWidget& root, const QLineEdit& py_file_path,
                        const QLineEdit& icon_file_path, const QLineEdit& output_dir_path);

    packing_fields read_fields() override;
    // The window takes no input until the child has exited.
    run_result run_tool(const std::vector<std::string>& cmd) override;
    void show_box(box_kind kind, std::string_view title, std::string_view message) override;

private:
    QWidget& root_;
    const QLineEdit& py_file_path_;
    const QLineEdit& icon_file_path_;
    const QLineEdit& output_dir_path_;
};

} // namespace exe_packer::qt
