#include "window/busy_window.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace exe_packer::qt {

namespace {

bool is_input(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

busy_window::busy_window(QWidget& root) : root_(root) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    QCoreApplication::instance()->installEventFilter(this);
}

busy_window::~busy_window() {
    QCoreApplication::instance()->removeEventFilter(this);
    QGuiApplication::restoreOverrideCursor();
}

// isAncestorOf counts only widgets within the same window, so a separate dialog parented to root
// keeps its input.
bool busy_window::belongs_to_root(const QObject* target) const {
    if (target == &root_) {
        return true;
    }
    if (const auto* widget = qobject_cast<const QWidget*>(target)) {
        return root_.isAncestorOf(widget);
    }
    // Native events reach the QWindow before any widget, and it is no QWidget, so it needs its own
    // test. Without a native window the handle is null and matches nothing.
    if (const auto* window = qobject_cast<const QWindow*>(target)) {
        return window == root_.windowHandle();
    }
    return false;
}

bool busy_window::eventFilter(QObject* target, QEvent* event) {
    return belongs_to_root(target) && is_input(event->type());
}

} // namespace exe_packer::qt
