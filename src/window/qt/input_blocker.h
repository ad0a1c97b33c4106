// While the tool runs, the window keeps painting but takes no input: every mouse, key, wheel
// and touch event for it and its children is dropped, its close button does nothing, and the
// busy cursor is shown. Everything is undone when the blocker goes out of scope.
#pragma once

#include <QObject>

class QWidget;

namespace exe_packer::qt {

class input_blocker final : public QObject {
    Q_OBJECT

public:
    explicit input_blocker(QWidget& root);
    ~input_blocker() override;
    input_blocker(const input_blocker&) = delete;
    input_blocker& operator=(const input_blocker&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool belongs_to_root(const QObject* target) const;

    QWidget& root_;
};

} // namespace exe_packer::qt
