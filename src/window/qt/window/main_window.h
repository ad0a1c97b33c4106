// The program's one window: three labelled path rows with their browse buttons, the start
// button and, below it, the status line of a run. It holds no packaging logic; the start button
// hands the window to the packing flow.
#pragma once

#include <QWidget>

class QLineEdit;

namespace exe_packer::qt {

class status_line;

class main_window final : public QWidget {
    Q_OBJECT

public:
    main_window();

private:
    void select_py_file();
    void select_icon_file();
    void select_output_dir();
    void start_packing();

    // Owned by the window as its children.
    QLineEdit* py_file_path_ = nullptr;
    QLineEdit* icon_file_path_ = nullptr;
    QLineEdit* output_dir_path_ = nullptr;
    status_line* status_ = nullptr;
};

} // namespace exe_packer::qt
