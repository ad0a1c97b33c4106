// While the tool runs, the window keeps painting but takes no input: every mouse, key, wheel
// and touch event for it and its children is dropped, and the busy cursor is shown. Only a
// request to close the window gets through, to the blocker's owner, who ends the run; the
// window itself stays until then. Everything is undone when the blocker goes out of scope.
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace exe_packer::qt {

class input_blocker final : public QObject {
    Q_OBJECT

public:
    // on_close is called for each request to close root (its close button, the window
    // manager, QWidget::close) while the blocker exists.
    input_blocker(QWidget& root, std::function<void()> on_close);
    ~input_blocker() override;
    input_blocker(const input_blocker&) = delete;
    input_blocker& operator=(const input_blocker&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool belongs_to_root(const QObject* target) const;

    QWidget& root_;
    std::function<void()> on_close_;
};

} // namespace exe_packer::qt
