// While the tool runs, the window is busy: it keeps painting but takes no input. Every mouse,
// key, wheel and touch event for it and its children is dropped, and the busy cursor is shown.
// Only a request to close the window gets through, to whoever made it busy, who ends the run;
// the window itself stays until then. Everything is undone when the busy_window goes out of
// scope.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace exe_packer::qt {

class busy_window final : public QObject {
    Q_OBJECT

public:
    // on_close is called for each request to close root (its close button, the window
    // manager, QWidget::close) while the busy_window exists.
    busy_window(QWidget& root, std::function<void()> on_close);
    ~busy_window() override;
    busy_window(const busy_window&) = delete;
    busy_window& operator=(const busy_window&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool belongs_to_root(const QObject* target) const;

    QWidget& root_;
    std::function<void()> on_close_;
};

} // namespace exe_packer::qt
