// How a test reads the program's message boxes.
//
// Every box the window shows is modal and is the application's active modal widget while it
// is open, with the objectName "message_box":
//   - a short message is a QMessageBox: title = windowTitle(), text = text(), kind from icon();
//   - a long message is the program's own dialog: title = windowTitle(), the message's first
//     line in the QLabel named "message_heading" and the rest in the read-only QPlainTextEdit
//     named "message_text" (a message without a line feed has no heading: all of it is in the
//     text area), kind in the property "box_kind" ("warning", "information", "error"); its OK
//     button is in a QDialogButtonBox.
// A box is opened from inside a button's action and blocks it, so a test arms a reader before
// it presses the button: boxes_shown_by() polls for the active modal box from the event loop,
// reads it, lets the test act on it (press keys, look at its geometry), and then dismisses it
// with its OK button unless the test closed it already. It returns every box, in order.
#pragma once

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace exe_packer::qt::testing {

struct shown_box {
    QString title;
    QString text;
    QString kind;           // "warning", "information" or "error"
    bool scrolling = false; // the scrolling box rather than a QMessageBox
    QWidget* parent = nullptr;
    bool modal = false;
};

inline QString kind_of(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Warning:
        return QStringLiteral("warning");
    case QMessageBox::Information:
        return QStringLiteral("information");
    case QMessageBox::Critical:
        return QStringLiteral("error");
    default:
        return QStringLiteral("other");
    }
}

// The open message box, if the active modal widget is one.
inline QWidget* active_box() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() ||
        modal->objectName() != QLatin1String("message_box")) {
        return nullptr;
    }
    return modal;
}

inline shown_box read_box(QWidget& box) {
    shown_box read;
    read.title = box.windowTitle();
    read.parent = box.parentWidget();
    read.modal = box.isModal();
    if (const auto* message_box = qobject_cast<QMessageBox*>(&box)) {
        read.text = message_box->text();
        read.kind = kind_of(message_box->icon());
        return read;
    }
    read.scrolling = true;
    if (const auto* heading = box.findChild<QLabel*>(QStringLiteral("message_heading"))) {
        read.text = heading->text() + QLatin1Char('\n');
    }
    if (const auto* text = box.findChild<QPlainTextEdit*>(QStringLiteral("message_text"))) {
        read.text += text->toPlainText();
    }
    read.kind = box.property("box_kind").toString();
    return read;
}

// Presses the box's OK button.
inline void dismiss_box(QWidget& box) {
    if (auto* message_box = qobject_cast<QMessageBox*>(&box)) {
        message_box->button(QMessageBox::Ok)->click();
        return;
    }
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->click();
    }
}

using box_inspector = std::function<void(QWidget& box, const shown_box& read)>;

inline std::vector<shown_box> boxes_shown_by(const std::function<void()>& action,
                                             const box_inspector& inspect = {}) {
    std::vector<shown_box> shown;
    std::vector<QPointer<QWidget>> handled;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* box = active_box();
        if (box == nullptr) {
            return;
        }
        for (const auto& seen : handled) {
            if (seen == box) {
                return;
            }
        }
        handled.emplace_back(box);
        shown.push_back(read_box(*box));
        QPointer<QWidget> guard(box);
        if (inspect) {
            inspect(*box, shown.back());
        }
        if (guard && guard->isVisible()) {
            dismiss_box(*guard);
        }
    });
    poll.start();
    action();
    poll.stop();
    return shown;
}

} // namespace exe_packer::qt::testing
