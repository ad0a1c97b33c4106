// The status line below the start button: empty at rest; during a run, the clock and the tool's
// step and latest line, shortened to the row so that it never wraps, widens the window or clips
// (packaging/status_fit.h), and at the row's end the slim progress bar. Plain
// text, so that a tool's "<b>" is shown as written; a screen reader reads it as the label's
// text. It takes no focus and is not in the Tab order.
#pragma once

#include <QLabel>
#include <chrono>
#include <string_view>

namespace exe_packer::qt {

class progress_bar;

class status_line final : public QLabel {
    Q_OBJECT

public:
    // width: the row's at the window's first size, the entry's, whatever the text.
    status_line(QWidget* parent, int width);
    ~status_line() override;
    status_line(const status_line&) = delete;
    status_line& operator=(const status_line&) = delete;
    status_line(status_line&&) = delete;
    status_line& operator=(status_line&&) = delete;

    // One line high in the label's font, the Chinese of the status text included.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    // "正在打包… m:ss  ", from step 1 on the step, and the tool's line (UTF-8), shortened to
    // the room the bar leaves.
    void show_status(std::chrono::seconds elapsed, int step, std::string_view latest);

    // The bar at the row's end, shown by the run while it goes.
    [[nodiscard]] progress_bar& bar() { return *bar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place_bar();

    int preferred_width_;
    progress_bar* bar_; // a child: Qt deletes it with the line
};

} // namespace exe_packer::qt
