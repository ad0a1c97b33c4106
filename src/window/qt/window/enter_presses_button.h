// Return and keypad Enter on a focused push button press it, as Space does, and as they do in
// the Win32 window. Outside a dialog a QPushButton ignores them.
#pragma once

#include <QObject>

class QPushButton;

namespace exe_packer::qt {

class enter_presses_button final : public QObject {
    Q_OBJECT

public:
    // Watches button, and is owned by it.
    explicit enter_presses_button(QPushButton& button);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QPushButton& button_;
};

} // namespace exe_packer::qt
