#include "window/main_window.h"

#include "packaging/texts.h"
#include "packaging/window_layout.h"
#include "packing_window_host.h"
#include "platform/text_conversion.h"
#include "platform/toolkit_translations.h"
#include "window/enter_presses_button.h"
#include "window/file_drop.h"
#include "window/grid_layout.h"
#include "window/path_field.h"
#include "window/path_picker.h"
#include "window/program_icon.h"
#include "window/status_line.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <utility>

namespace exe_packer::qt {

namespace {

struct row_names {
    const char* entry;
    const char* browse;
};

// The names the tests find each row's widgets by.
constexpr std::array<row_names, layout::path_rows.size()> row_object_names{{
    {"py_file_entry", "py_file_browse"},
    {"icon_file_entry", "icon_file_browse"},
    {"output_dir_entry", "output_dir_browse"},
}};

} // namespace

main_window::main_window() {
    setWindowTitle(from_utf8(text::window_title));
    setWindowIcon(program_icon());
    translate_when_accessible(*this);

    auto* grid = new grid_layout(this);
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        make_path_row(*grid, row);
    }
    make_start_button(*grid);
    status_ = new status_line(this, rows_[0].field->sizeHint().width());
    grid->place(status_, layout::status_row, layout::status_column, layout::status_padding);
    host_ = std::make_unique<packing_window_host>(*this, *status_);

    new file_drop(*this, rows_);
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

// Created in the order of the Tab chain: the label, its field, then the field's browse button.
void main_window::make_path_row(grid_layout& grid, std::size_t row) {
    constexpr std::array<void (main_window::*)(), layout::path_rows.size()> browse_actions{
        &main_window::select_py_file, &main_window::select_icon_file,
        &main_window::select_output_dir};
    const int grid_row = static_cast<int>(row);

    auto* label = new QLabel(from_utf8(layout::path_rows[row].label), this);
    grid.place(label, grid_row, 0, layout::label_padding);

    auto* field = new path_field(this);
    field->setObjectName(QString::fromLatin1(row_object_names[row].entry));
    label->setBuddy(field);
    grid.place(field, grid_row, 1, layout::entry_padding);

    auto* browse = new QPushButton(from_utf8(text::browse_button), this);
    browse->setObjectName(QString::fromLatin1(row_object_names[row].browse));
    grid.place(browse, grid_row, 2, layout::browse_padding);
    new enter_presses_button(*browse);
    connect(browse, &QPushButton::clicked, this, browse_actions[row]);
    rows_[row] = {label, field, browse};
}

void main_window::make_start_button(grid_layout& grid) {
    auto* start = new QPushButton(from_utf8(text::start_button), this);
    start->setObjectName(QStringLiteral("start_button"));
    grid.place(start, layout::start_button_row, layout::start_button_column, layout::start_padding);
    connect(start, &QPushButton::clicked, this, &main_window::start_packing);
    new enter_presses_button(*start);
    start_button_ = start;
}

void main_window::select_py_file() {
    select_path(0);
}

void main_window::select_icon_file() {
    select_path(1);
}

void main_window::select_output_dir() {
    select_path(2);
}

void main_window::select_path(std::size_t row) {
    pick_path(*this, *rows_[row].field, layout::path_rows[row]);
}

main_window::~main_window() = default;

void main_window::start_packing() {
    // Every box of the run has Qt's standard buttons (确定).
    use_toolkit_translations();
    packing_fields fields;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        fields.*layout::path_rows[row].value = rows_[row].field->text().toStdString();
    }
    host_->start_packing(std::move(fields));
}

// Closed during a run: the tool and everything it started end now, with no box, and the window
// closes, which ends the program.
void main_window::closeEvent(QCloseEvent* event) {
    host_->stop_run();
    QWidget::closeEvent(event);
}

} // namespace exe_packer::qt
