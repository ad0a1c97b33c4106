#include "boxes/message_boxes.h"

#include "boxes/message_copier.h"
#include "boxes/scrolling_message_box.h"
#include "platform/text_conversion.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace exe_packer::qt {

namespace {

// More lines than this read better in a scrolling area than in a box that grows with them.
constexpr qsizetype most_lines_in_ordinary_box = 20;
// Nor is a box the place for a page of text on one line; measuring it would take long too.
constexpr qsizetype most_characters_in_ordinary_box = 2000;
// An ordinary box wraps its text at about this width.
constexpr int ordinary_box_text_width = 500;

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

bool needs_scrolling_box(const QWidget& root, const QString& message) {
    if (message.size() > most_characters_in_ordinary_box ||
        message.count(QLatin1Char('\n')) + 1 > most_lines_in_ordinary_box) {
        return true;
    }
    const QScreen* screen = root.screen();
    if (screen == nullptr) {
        return false;
    }
    const QRect text = QFontMetrics(root.font())
                           .boundingRect(QRect(0, 0, ordinary_box_text_width, 1 << 20),
                                         Qt::TextWordWrap | Qt::TextWrapAnywhere, message);
    return text.height() > screen->availableGeometry().height() / 2;
}

void show_message_box(QWidget& root, box_kind kind, std::string_view title,
                      std::string_view message) {
    QString text = from_utf8(message);
    if (needs_scrolling_box(root, text)) {
        // A long report is kept once, in the box's text area.
        text = QString();
        scrolling_message_box box(root, kind, from_utf8(title), message);
        const message_copier copier(box, [&box] { return box.message(); });
        box.exec();
        return;
    }
    QMessageBox box(look_of(kind).icon, from_utf8(title), text, QMessageBox::Ok, &root);
    box.setObjectName(QStringLiteral("message_box"));
    box.setProperty(box_kind_property, QString::fromLatin1(look_of(kind).name));
    // The tool's output may hold '<' and '&'; it is shown as written.
    box.setTextFormat(Qt::PlainText);
    const message_copier copier(box, [&text] { return text; });
    box.exec();
}

} // namespace exe_packer::qt
