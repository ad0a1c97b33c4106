// While the tool runs, the window is busy: it keeps painting but takes no input. Every mouse,
// key, wheel and touch event for it and its children is dropped, and the busy cursor is shown.
// A request to close the window gets through. Everything is undone when the busy_window goes.
#pragma once

#include <QObject>

class QWidget;

namespace exe_packer::qt {

class busy_window final : public QObject {
    Q_OBJECT

public:
    explicit busy_window(QWidget& root);
    ~busy_window() override;
    busy_window(const busy_window&) = delete;
    busy_window& operator=(const busy_window&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool belongs_to_root(const QObject* target) const;

    QWidget& root_;
};

} // namespace exe_packer::qt
