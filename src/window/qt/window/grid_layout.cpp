/*
 * Keeps a list of layout items, each with a row, a column and padding, and turns them into
 * positions in two steps. placed() collects the preferred sizes of the shown items into a table
 * and lets the core's place_in_grid() work out the places. sizeHint() asks for this at width 0,
 * while setGeometry() asks at the real width and moves the items. The items are owned by the list
 * until takeAt() gives one away.
 */
#include "window/grid_layout.h"

#include <QWidget>
#include <algorithm>

namespace exe_packer::qt {

grid_layout::grid_layout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The window's own size is set by the window alone; the grid neither grows nor limits it.
    setSizeConstraint(QLayout::SetNoConstraint);
}

grid_layout::~grid_layout() = default;

// The assertion is gone in release builds. A row or column out of range then does no harm to the
// table, because placed() and setGeometry() test both before they index. A cell already in use is
// not refused: of two shown items in one cell, placed() measures the later.
void grid_layout::place(QWidget* widget, int row, int column, layout::cell_padding padding) {
    Q_ASSERT(row >= 0 && row < layout::grid_rows && column >= 0 && column < layout::grid_columns);
    addChildWidget(widget);
    cells_.push_back({std::make_unique<QWidgetItem>(widget), static_cast<std::size_t>(row),
                      static_cast<std::size_t>(column), padding});
    invalidate();
}

void grid_layout::addItem(QLayoutItem* item) {
    // An item added without a cell (QLayout::addWidget) takes the first free one, unpadded; in
    // a full grid it is kept, but not placed.
    std::unique_ptr<QLayoutItem> owned(item);
    for (std::size_t row = 0; row < layout::grid_rows; ++row) {
        for (std::size_t column = 0; column < layout::grid_columns; ++column) {
            const bool taken = std::any_of(cells_.begin(), cells_.end(), [&](const cell& held) {
                return held.row == row && held.column == column;
            });
            if (!taken) {
                cells_.push_back(
                    {std::move(owned), row, column, {0, 0, layout::cell_alignment::centre}});
                invalidate();
                return;
            }
        }
    }
    // The row is one past the last, so the range tests skip this item. It still counts in count()
    // and itemAt(), and is still deleted with the grid.
    cells_.push_back(
        {std::move(owned), layout::grid_rows, 0, {0, 0, layout::cell_alignment::centre}});
}

// Qt walks a layout by rising index until it gets null, so an index out of range is an ordinary
// call here.
QLayoutItem* grid_layout::itemAt(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return cells_[static_cast<std::size_t>(index)].item.get();
}

QLayoutItem* grid_layout::takeAt(int index) {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    const auto position = cells_.begin() + index;
    // The caller owns the item from here on. It must be released before the erase, which would
    // otherwise delete it. Later items move down by one index.
    QLayoutItem* item = position->item.release();
    cells_.erase(position);
    invalidate();
    return item;
}

int grid_layout::count() const {
    return static_cast<int>(cells_.size());
}

layout::placed_grid grid_layout::placed(int available_width) const {
    layout::grid_cells grid{};
    for (const auto& [item, row, column, padding] : cells_) {
        // A hidden widget takes no room; an item outside the grid is not placed.
        if (item->isEmpty() || row >= grid.size() || column >= grid[row].size()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        grid[row][column] = layout::grid_cell{{hint.width(), hint.height()}, padding};
    }
    return layout::place_in_grid(grid, available_width);
}

QSize grid_layout::sizeHint() const {
    const layout::extent size = placed(0).size;
    return {size.width, size.height};
}

QSize grid_layout::minimumSize() const {
    return {0, 0};
}

Qt::Orientations grid_layout::expandingDirections() const {
    return {};
}

void grid_layout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const layout::placed_grid grid = placed(rect.width());
    for (const auto& [item, row, column, padding] : cells_) {
        // The same range test as in placed(), needed again because this loop also meets the items
        // kept outside the grid.
        if (row >= grid.places.size() || column >= grid.places[row].size()) {
            continue;
        }
        // A cell without a place leaves its item where it was. Places count from the grid's own
        // corner: with rect.left() 10 and place->x 5, the item starts at 15.
        if (const auto& place = grid.places[row][column]) {
            item->setGeometry(
                QRect(rect.left() + place->x, rect.top() + place->y, place->width, place->height));
        }
    }
}

} // namespace exe_packer::qt
