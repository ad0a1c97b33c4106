#include "boxes/message_copier.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace exe_packer::qt {

message_copier::message_copier(QWidget& box, std::function<QString()> message)
    : box_(box), message_(std::move(message)) {
    QCoreApplication::instance()->installEventFilter(this);
}

message_copier::~message_copier() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool message_copier::eventFilter(QObject* target, QEvent* event) {
    const auto type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* widget = qobject_cast<const QWidget*>(target);
    if (widget == nullptr || (widget != &box_ && !box_.isAncestorOf(widget))) {
        return false;
    }
    if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        return false;
    }
    if (type == QEvent::ShortcutOverride) {
        // Claim the key so that it arrives as a key press, not as some shortcut.
        event->accept();
        return true;
    }
    QGuiApplication::clipboard()->setText(message_());
    return true;
}

} // namespace exe_packer::qt
