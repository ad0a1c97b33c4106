// A grid that places each widget at its own size inside its cell, with padding on both sides,
// as the window's placement table asks: each column as wide as its widest cell, each row as
// tall as its tallest, the whole grid anchored at the top left, nothing stretched.
#pragma once

#include "packaging/window_layout.h"

#include <QLayout>
#include <memory>
#include <vector>

namespace exe_packer::qt {

class grid_layout final : public QLayout {
public:
    explicit grid_layout(QWidget* parent);
    ~grid_layout() override;
    grid_layout(const grid_layout&) = delete;
    grid_layout& operator=(const grid_layout&) = delete;

    void place(QWidget* widget, int row, int column, layout::cell_padding padding);

    void addItem(QLayoutItem* item) override;
    [[nodiscard]] QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    [[nodiscard]] int count() const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct cell {
        std::unique_ptr<QLayoutItem> item;
        int row;
        int column;
        layout::cell_padding padding;
    };

    struct track_sizes {
        std::vector<int> column_widths;
        std::vector<int> row_heights;
    };

    [[nodiscard]] track_sizes measure() const;

    std::vector<cell> cells_;
};

} // namespace exe_packer::qt
