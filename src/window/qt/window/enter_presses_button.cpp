#include "window/enter_presses_button.h"

#include <QKeyEvent>
#include <QPushButton>

namespace exe_packer::qt {

enter_presses_button::enter_presses_button(QPushButton& button)
    : QObject(&button), button_(button) {
    button.installEventFilter(this);
}

bool enter_presses_button::eventFilter(QObject* target, QEvent* event) {
    if (target != &button_ || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        return false;
    }
    // The click comes from the event loop, as Space's does, and shows the button pressed.
    if (!key->isAutoRepeat()) {
        button_.animateClick();
    }
    return true;
}

} // namespace exe_packer::qt
