#include "boxes/message_boxes.h"

#include "boxes/message_copier.h"
#include "boxes/scrolling_message_box.h"
#include "packaging/box_choice.h"
#include "platform/text_conversion.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <limits>

namespace exe_packer::qt {

namespace {

// An ordinary box wraps its text at about this width.
constexpr int ordinary_box_text_width = 500;

// A short message's height in an ordinary box, against half the height of the screen the
// window is on. Without a screen there is nothing to outgrow.
measured_message measure_in_ordinary_box(const QWidget& root, std::string_view message) {
    const QScreen* screen = root.screen();
    if (screen == nullptr) {
        return {0, std::numeric_limits<int>::max()};
    }
    const QRect text =
        QFontMetrics(root.font())
            .boundingRect(QRect(0, 0, ordinary_box_text_width, 1 << 20),
                          Qt::TextWordWrap | Qt::TextWrapAnywhere, from_utf8(message));
    return {text.height(), screen->availableGeometry().height() / 2};
}

} // namespace

box_look look_of(box_kind kind) {
    switch (kind) {
    case box_kind::warning:
        return {"warning", QMessageBox::Warning, QStyle::SP_MessageBoxWarning};
    case box_kind::information:
        return {"information", QMessageBox::Information, QStyle::SP_MessageBoxInformation};
    case box_kind::error:
        break;
    }
    return {"error", QMessageBox::Critical, QStyle::SP_MessageBoxCritical};
}

void show_message_box(QWidget& root, box_kind kind, std::string_view title,
                      std::string_view message) {
    if (takes_scrolling_box(message,
                            [&root, message] { return measure_in_ordinary_box(root, message); })) {
        // A long report is kept once, in the box's text area.
        scrolling_message_box box(root, kind, from_utf8(title), message);
        const message_copier copier(box, [&box] { return box.contents(); });
        box.exec();
        return;
    }
    const QString text = from_utf8(message);
    QMessageBox box(look_of(kind).icon, from_utf8(title), text, QMessageBox::Ok, &root);
    box.setObjectName(QStringLiteral("message_box"));
    box.setProperty(box_kind_property, QString::fromLatin1(look_of(kind).name));
    // The tool's output may hold '<' and '&'; it is shown as written.
    box.setTextFormat(Qt::PlainText);
    // Its text label is not selectable: a copy is always of the whole box.
    const message_copier copier(box, [&box, &text] {
        return box_contents{box.windowTitle(), text, box.button(QMessageBox::Ok)->text(), {}};
    });
    box.exec();
}

} // namespace exe_packer::qt
