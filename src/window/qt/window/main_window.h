// The program's one window: three labelled path rows with their browse buttons, the start
// button and, below it, the status line of a run. It holds no packaging logic; the start button
// hands the fields to the packing flow.
#pragma once

#include "packaging/window_layout.h"

#include <QWidget>
#include <array>
#include <cstddef>
#include <memory>

class QCloseEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace exe_packer::qt {

class grid_layout;
class packing_window_host;
class status_line;

// One path row of the grid, from left to right; the window owns the widgets as its children.
struct path_row_widgets {
    QLabel* label = nullptr;
    QLineEdit* field = nullptr; // its text is the row's path value
    QPushButton* browse = nullptr;
};

class main_window final : public QWidget {
    Q_OBJECT

public:
    main_window();
    main_window(const main_window&) = delete;
    main_window& operator=(const main_window&) = delete;
    main_window(main_window&&) = delete;
    main_window& operator=(main_window&&) = delete;
    ~main_window() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void make_path_row(grid_layout& grid, std::size_t row);
    void make_start_button(grid_layout& grid);

    void select_py_file();
    void select_icon_file();
    void select_output_dir();
    // The picker of the row; the path chosen replaces the row's field's text.
    void select_path(std::size_t row);
    void start_packing();

    // Top to bottom, in the order of layout::path_rows; owned by the window as its children.
    std::array<path_row_widgets, layout::path_rows.size()> rows_{};
    QPushButton* start_button_ = nullptr;
    status_line* status_ = nullptr;
    std::unique_ptr<packing_window_host> host_;
};

} // namespace exe_packer::qt
