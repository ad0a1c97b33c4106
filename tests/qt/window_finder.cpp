/*
 * Drives modal windows from timers, because the click that opens one does not return until it
 * closes. modals_shown_by runs the action and hands each new modal window to a callback;
 * boxes_shown_by builds on it to read, inspect and dismiss message boxes, and press_start feeds it
 * a click on the start button. The window's widgets are looked up once, at construction, and may
 * be null, so ready() has to hold before fields are typed into or the button is pressed.
 */
#include "window_finder.h"

#include "boxes/report_view.h"
#include "packing_window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>

namespace exe_packer::qt::testing {

namespace {

QString kind_of(QMessageBox::Icon icon) {
    switch (icon) {
    case QMessageBox::Warning:
        return QStringLiteral("warning");
    case QMessageBox::Information:
        return QStringLiteral("information");
    case QMessageBox::Critical:
        return QStringLiteral("error");
    // NoIcon and Question end here, so such a box matches none of the names kind_name gives.
    default:
        return QStringLiteral("other");
    }
}

} // namespace

QString kind_name(box_kind kind) {
    switch (kind) {
    case box_kind::warning:
        return QStringLiteral("warning");
    case box_kind::information:
        return QStringLiteral("information");
    // Leaves the switch for the return below it, which gives every path a value without a default
    // case.
    case box_kind::error:
        break;
    }
    return QStringLiteral("error");
}

window_widgets find_widgets(QWidget& root) {
    window_widgets found;
    const std::array<const char*, 3> rows{"py_file", "icon_file", "output_dir"};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const QString name = QString::fromLatin1(rows[row]);
        // For the first row this looks up "py_file_entry", then "py_file_browse"; a missing widget
        // stays null for the caller to check.
        found.entries[row] = root.findChild<QLineEdit*>(name + QStringLiteral("_entry"));
        found.browse[row] = root.findChild<QPushButton*>(name + QStringLiteral("_browse"));
        for (QLabel* label : root.findChildren<QLabel*>()) {
            // Without the null check, a label that has no buddy would match an entry that was not
            // found, null being equal to null.
            if (found.entries[row] != nullptr && label->buddy() == found.entries[row]) {
                found.labels[row] = label;
            }
        }
    }
    found.start = root.findChild<QPushButton*>(QStringLiteral("start_button"));
    return found;
}

QLabel* find_status_line(QWidget& root) {
    return root.findChild<QLabel*>(QStringLiteral("status_line"));
}

void type_text(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // The text travels in the event itself, so no key code is needed. A character beyond the
        // 16-bit range goes as two events, one for each surrogate.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
    }
}

void modals_shown_by(const std::function<void()>& action,
                     const std::function<void(QWidget& modal)>& on_modal) {
    // A modal window that was handed over already; one that is gone reads as null here, so a
    // new window at the same address counts as new.
    std::vector<QPointer<QWidget>> handled;
    QTimer poll;
    poll.setInterval(10);
    // The timer also fires inside the nested loop of a modal window's exec(), which is how the
    // callback runs while action is still blocked.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() ||
            std::any_of(handled.begin(), handled.end(),
                        [modal](const QPointer<QWidget>& seen) { return seen == modal; })) {
            return;
        }
        // Recorded before the callback, which may destroy the window and leave the raw pointer
        // dangling. A window left open is found in the list at the next tick and not handed over
        // again.
        handled.emplace_back(modal);
        on_modal(*modal);
    });
    poll.start();
    action();
    // A press of the start button returns once the tool has started; the run shows the busy
    // cursor until it is over, and its boxes, or the next run, follow from the event loop at
    // once. A loop that the application's end ended is not waited in again.
    QEventLoop run_over;
    // Each turn waits for one run. quit() makes exec() return 0 and the cursor is checked afresh,
    // so a next run that has set it again is waited for too. A box opened from this loop holds
    // exec() back until it closes, even if quit() was called meanwhile.
    for (;;) {
        if (QGuiApplication::overrideCursor() == nullptr) {
            break;
        }
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&run_over] {
            if (QGuiApplication::overrideCursor() == nullptr) {
                run_over.quit();
            }
        });
        watch.start();
        if (run_over.exec() != 0) {
            break;
        }
    }
    poll.stop();
}

QWidget* active_box() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() ||
        modal->objectName() != QLatin1String("message_box")) {
        return nullptr;
    }
    return modal;
}

shown_box read_box(QWidget& box) {
    shown_box read;
    read.title = box.windowTitle();
    read.parent = box.parentWidget();
    read.modal = box.isModal();
    // Works for both sorts of box, as it relies only on the push buttons inside.
    for (const QPushButton* button : box.findChildren<QPushButton*>()) {
        if (button->isDefault()) {
            read.default_button = button->text();
        }
        // The box's own focus widget: what has the focus once the box is the active window.
        if (box.focusWidget() == button) {
            read.focused_button = button->text();
        }
    }
    if (const auto* message_box = qobject_cast<QMessageBox*>(&box)) {
        read.text = message_box->text();
        // A tool's report stands apart below its heading.
        if (!message_box->informativeText().isEmpty()) {
            read.text += QLatin1Char('\n') + message_box->informativeText();
        }
        read.kind = kind_of(message_box->icon());
        for (const QAbstractButton* button : message_box->buttons()) {
            read.buttons.append(button->text());
        }
        // A default set on the message box itself overrides what the loop above found; with none
        // set, that earlier finding stays.
        if (const QPushButton* default_button = message_box->defaultButton()) {
            read.default_button = default_button->text();
        }
        return read;
    }
    if (const auto* button_box = box.findChild<QDialogButtonBox*>()) {
        for (const QAbstractButton* button : button_box->buttons()) {
            read.buttons.append(button->text());
        }
    }
    read.scrolling = true;
    if (const auto* heading = box.findChild<QLabel*>(QStringLiteral("message_heading"))) {
        // The line feed is put back here: heading "A" and body "B\nC" read as "A\nB\nC". With no
        // heading label the text is the body alone.
        read.text = heading->text() + QLatin1Char('\n');
    }
    if (const auto* text =
            box.findChild<exe_packer::qt::report_view*>(QStringLiteral("message_text"))) {
        read.text += text->text();
    }
    read.kind = box.property("box_kind").toString();
    return read;
}

QPushButton* open_folder_button(QWidget& box) {
    return box.findChild<QPushButton*>(QStringLiteral("open_folder_button"));
}

// Clicks the real button, so the blocked exec() ends as it does for a user. The box must have a
// standard OK button, since button() returns null without one.
void dismiss_box(QWidget& box) {
    if (auto* message_box = qobject_cast<QMessageBox*>(&box)) {
        message_box->button(QMessageBox::Ok)->click();
        return;
    }
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
        buttons->button(QDialogButtonBox::Ok)->click();
    }
}

std::vector<shown_box> boxes_shown_by(const std::function<void()>& action,
                                      const box_inspector& inspect) {
    std::vector<shown_box> shown;
    modals_shown_by(action, [&](QWidget& modal) {
        // Other modal windows, such as a file picker, are neither read nor closed here, so an
        // action that opens one stays blocked until something else closes it.
        if (&modal != active_box()) {
            return;
        }
        shown.push_back(read_box(modal));
        // The inspector may close or even delete the box; the guard then reads null, and a hidden
        // or deleted box is not dismissed a second time.
        const QPointer<QWidget> guard(&modal);
        if (inspect) {
            inspect(modal, shown.back());
        }
        if (guard && guard->isVisible()) {
            dismiss_box(*guard);
        }
    });
    return shown;
}

char* toString(const field_texts& texts) {
    // The three-argument arg() substitutes in one pass, so a "%2" inside a path is left as it is.
    // The caller frees the result with delete[].
    return QTest::toString(
        QStringLiteral("[%1] [%2] [%3]").arg(texts.py_file, texts.icon_file, texts.output_dir));
}

window_under_test::window_under_test() : root_(std::make_unique<qt::packing_window>()) {
    root_->show();
    // These pointers belong to the window and are valid only as long as root_ lives.
    widgets_ = find_widgets(*root_);
}

bool window_under_test::ready() const {
    const bool found = std::all_of(widgets_.entries.begin(), widgets_.entries.end(),
                                   [](const QLineEdit* entry) { return entry != nullptr; }) &&
                       std::all_of(widgets_.browse.begin(), widgets_.browse.end(),
                                   [](const QPushButton* browse) { return browse != nullptr; }) &&
                       std::all_of(widgets_.labels.begin(), widgets_.labels.end(),
                                   [](const QLabel* label) { return label != nullptr; }) &&
                       widgets_.start != nullptr;
    // The wait comes first, so it runs even when a widget is missing. The status line is not part
    // of this check.
    return QTest::qWaitForWindowExposed(root_.get()) && found;
}

void window_under_test::type_fields(const field_texts& texts) {
    const std::array<const QString*, 3> values{&texts.py_file, &texts.icon_file, &texts.output_dir};
    for (std::size_t row = 0; row < widgets_.entries.size(); ++row) {
        QLineEdit* entry = widgets_.entries[row];
        entry->setFocus();
        entry->selectAll();
        // insert() replaces the selection, so an empty text clears the field. Unlike setText(), it
        // keeps the undo history.
        entry->insert(*values[row]);
    }
}

field_texts window_under_test::fields() const {
    return {widgets_.entries[0]->text(), widgets_.entries[1]->text(), widgets_.entries[2]->text()};
}

std::vector<shown_box> window_under_test::press_start(const box_inspector& inspect) {
    return boxes_shown_by([this] { QTest::mouseClick(widgets_.start, Qt::LeftButton); }, inspect);
}

} // namespace exe_packer::qt::testing
