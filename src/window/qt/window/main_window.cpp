#include "window/main_window.h"

#include "packaging/outcome.h"
#include "packaging/start_packing.h"
#include "packaging/texts.h"
#include "packaging/window_layout.h"
#include "packing_window_host.h"
#include "platform/text_conversion.h"
#include "window/enter_presses_button.h"
#include "window/file_drop.h"
#include "window/grid_layout.h"
#include "window/path_field.h"
#include "window/path_picker.h"
#include "window/program_icon.h"
#include "window/status_line.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <array>
#include <exception>

namespace exe_packer::qt {

namespace {

struct row_names {
    const char* entry;
    const char* browse;
};

constexpr std::array<row_names, 3> row_object_names{{
    {"py_file_entry", "py_file_browse"},
    {"icon_file_entry", "icon_file_browse"},
    {"output_dir_entry", "output_dir_browse"},
}};

} // namespace

main_window::main_window() {
    setWindowTitle(from_utf8(text::window_title));
    setWindowIcon(program_icon());

    // The three path values are the texts of the entries, created row by row below.
    const std::array<QLineEdit**, 3> path_values{&py_file_path_, &icon_file_path_,
                                                 &output_dir_path_};
    const std::array<void (main_window::*)(), 3> pickers{&main_window::select_py_file,
                                                         &main_window::select_icon_file,
                                                         &main_window::select_output_dir};

    auto* grid = new grid_layout(this);
    for (std::size_t row = 0; row < layout::path_rows.size(); ++row) {
        const int grid_row = static_cast<int>(row);
        auto* label = new QLabel(from_utf8(layout::path_rows[row].label), this);
        grid->place(label, grid_row, 0, layout::label_padding);

        auto* entry = new path_field(this);
        *path_values[row] = entry;
        entry->setObjectName(QString::fromLatin1(row_object_names[row].entry));
        label->setBuddy(entry);
        grid->place(entry, grid_row, 1, layout::entry_padding);

        auto* browse = new QPushButton(from_utf8(text::browse_button), this);
        browse->setObjectName(QString::fromLatin1(row_object_names[row].browse));
        grid->place(browse, grid_row, 2, layout::browse_padding);
        new enter_presses_button(*browse);
        connect(browse, &QPushButton::clicked, this, pickers[row]);
    }

    auto* start = new QPushButton(from_utf8(text::start_button), this);
    start->setObjectName(QStringLiteral("start_button"));
    grid->place(start, layout::start_button_row, layout::start_button_column,
                layout::start_padding);
    connect(start, &QPushButton::clicked, this, &main_window::start_packing);
    new enter_presses_button(*start);

    status_ = new status_line(this, py_file_path_->sizeHint().width());
    grid->place(status_, layout::status_row, layout::status_column, layout::status_padding);

    new file_drop(*this, {py_file_path_, icon_file_path_, output_dir_path_});
    // 530 x 220, or larger where the grid needs more: in a Chinese locale, or with large fonts,
    // no widget lies outside the window at its first size.
    const QSize grid_size = grid->sizeHint();
    const layout::extent size = layout::first_window_size(
        {layout::window_width, layout::window_height}, {grid_size.width(), grid_size.height()});
    resize(size.width, size.height);
    // Published to the window manager, which then stops the window from being shrunk until
    // widgets are cut off.
    setMinimumSize(grid_size);
}

void main_window::select_py_file() {
    pick_path(*this, *py_file_path_, layout::path_rows[0]);
}

void main_window::select_icon_file() {
    pick_path(*this, *icon_file_path_, layout::path_rows[1]);
}

void main_window::select_output_dir() {
    pick_path(*this, *output_dir_path_, layout::path_rows[2]);
}

void main_window::start_packing() {
    packing_window_host host(*this, *py_file_path_, *icon_file_path_, *output_dir_path_, *status_);
    try {
        exe_packer::start_packing(host);
    } catch (const std::exception& failure) {
        // The packing flow's own error box could not be shown; try once more, plainly.
        const box error = unexpected_error_box(failure.what());
        QMessageBox::critical(this, from_utf8(error.title), from_utf8(error.message));
    }
    // Closed during the run: the tool is gone now, the flow has ended without a box, and the
    // window closes as it was asked to, which ends the program.
    if (host.close_requested()) {
        close();
    }
}

} // namespace exe_packer::qt
