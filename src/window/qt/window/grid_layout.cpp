#include "window/grid_layout.h"

#include <QWidget>
#include <algorithm>
#include <numeric>

namespace exe_packer::qt {

grid_layout::grid_layout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    // The window's own size is set by the window alone; the grid neither grows nor limits it.
    setSizeConstraint(QLayout::SetNoConstraint);
}

grid_layout::~grid_layout() = default;

void grid_layout::place(QWidget* widget, int row, int column, layout::cell_padding padding) {
    addChildWidget(widget);
    cells_.push_back({std::make_unique<QWidgetItem>(widget), row, column, padding});
    invalidate();
}

void grid_layout::addItem(QLayoutItem* item) {
    // Items added without a cell go to the top-left cell, unpadded.
    cells_.push_back(
        {std::unique_ptr<QLayoutItem>(item), 0, 0, {0, 0, layout::cell_alignment::centre}});
    invalidate();
}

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
    QLayoutItem* item = position->item.release();
    cells_.erase(position);
    invalidate();
    return item;
}

int grid_layout::count() const {
    return static_cast<int>(cells_.size());
}

grid_layout::track_sizes grid_layout::measure() const {
    track_sizes sizes{std::vector<int>(layout::grid_columns, 0),
                      std::vector<int>(layout::grid_rows, 0)};
    for (const auto& [item, row, column, padding] : cells_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        auto& width = sizes.column_widths[static_cast<std::size_t>(column)];
        auto& height = sizes.row_heights[static_cast<std::size_t>(row)];
        width = std::max(width, hint.width() + 2 * padding.horizontal);
        height = std::max(height, hint.height() + 2 * padding.vertical);
    }
    return sizes;
}

QSize grid_layout::sizeHint() const {
    const auto [column_widths, row_heights] = measure();
    return {std::accumulate(column_widths.begin(), column_widths.end(), 0),
            std::accumulate(row_heights.begin(), row_heights.end(), 0)};
}

QSize grid_layout::minimumSize() const {
    return {0, 0};
}

Qt::Orientations grid_layout::expandingDirections() const {
    return {};
}

void grid_layout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const auto [column_widths, row_heights] = measure();
    const auto starts = [](const std::vector<int>& extents, int origin) {
        std::vector<int> start(extents.size(), origin);
        for (std::size_t index = 1; index < extents.size(); ++index) {
            start[index] = start[index - 1] + extents[index - 1];
        }
        return start;
    };
    const std::vector<int> column_left = starts(column_widths, rect.left());
    const std::vector<int> row_top = starts(row_heights, rect.top());

    for (const auto& [item, row, column, padding] : cells_) {
        const auto c = static_cast<std::size_t>(column);
        const auto r = static_cast<std::size_t>(row);
        const QSize size = item->sizeHint();
        const int x = padding.alignment == layout::cell_alignment::right
                          ? column_left[c] + column_widths[c] - padding.horizontal - size.width()
                          : column_left[c] + (column_widths[c] - size.width()) / 2;
        const int y = row_top[r] + (row_heights[r] - size.height()) / 2;
        item->setGeometry(QRect(QPoint(x, y), size));
    }
}

} // namespace exe_packer::qt
