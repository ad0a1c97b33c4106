// The status line below the start button: empty at rest; during a run, the clock and the tool's
// latest line, elided to the row so that it never wraps, widens the window or clips. Plain
// text, so that a tool's "<b>" is shown as written; a screen reader reads it as the label's
// text. It takes no focus and is not in the Tab order.
#pragma once

#include <QLabel>
#include <chrono>
#include <string_view>

namespace exe_packer::qt {

class status_line final : public QLabel {
    Q_OBJECT

public:
    // width: the row's at the window's first size, the entry's, whatever the text.
    status_line(QWidget* parent, int width);

    // One line high in the label's font, the Chinese of the status text included.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // "正在打包… m:ss  " and the tool's line (UTF-8), the line elided to the room left.
    void show_status(std::chrono::seconds elapsed, std::string_view latest);

private:
    int preferred_width_;
};

} // namespace exe_packer::qt
