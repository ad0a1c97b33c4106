#include "boxes/message_copier.h"

#include "packaging/box_copy.h"
#include "platform/text_conversion.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
#include <string_view>
#include <vector>

namespace exe_packer::qt {

namespace {

// The copy is made in one pass from the core's own texts; only the buttons and the selection,
// which are short, are read back from the box.
QString copied_text(const box_contents& contents) {
    const QByteArray button = contents.button.toUtf8();
    const QByteArray selection = contents.selection.toUtf8();
    std::vector<QByteArray> further;
    std::vector<std::string_view> further_views;
    further.reserve(static_cast<std::size_t>(contents.further_buttons.size()));
    for (const QString& text : contents.further_buttons) {
        further_views.push_back(to_view(further.emplace_back(text.toUtf8())));
    }
    return from_utf8(text_to_copy(
        {contents.title, contents.message, to_view(button), to_view(selection), further_views}));
}

} // namespace

message_copier::message_copier(QWidget& shown_box, std::function<box_contents()> contents)
    : shown_box_(shown_box), contents_(std::move(contents)) {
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
    if (widget == nullptr || (widget != &shown_box_ && !shown_box_.isAncestorOf(widget))) {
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
    QGuiApplication::clipboard()->setText(copied_text(contents_()));
    return true;
}

} // namespace exe_packer::qt
