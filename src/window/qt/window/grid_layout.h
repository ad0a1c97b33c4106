// The main window's grid as a Qt layout: it measures each widget's preferred size and moves it
// where the core's grid placement says (packaging/grid_placement.h), given the window's width:
// the fields' column takes what the window has beyond the grid's own width. The grid does not
// size the window; the window keeps itself no smaller than the grid's sizeHint().
#pragma once

#include "packaging/grid_placement.h"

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

    // One widget a cell; row and column within the grid of window_layout.h.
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
        std::size_t row;
        std::size_t column;
        layout::cell_padding padding;
    };

    // Where the core puts every widget that is shown, in a window that gives the grid
    // available_width (0: the grid at its own size).
    [[nodiscard]] layout::placed_grid placed(int available_width) const;

    std::vector<cell> cells_;
};

} // namespace exe_packer::qt
