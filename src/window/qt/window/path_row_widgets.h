// One path row of the main window, as the grid shows it from left to right. The window holds
// its rows in the order of layout::path_rows, and owns the widgets as its children.
#pragma once

class QLabel;
class QLineEdit;
class QPushButton;

namespace exe_packer::qt {

struct path_row_widgets {
    QLabel* label = nullptr;
    QLineEdit* field = nullptr; // its text is the row's path value
    QPushButton* browse = nullptr;
};

} // namespace exe_packer::qt
