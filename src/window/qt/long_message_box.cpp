#include "long_message_box.h"

#include "message_boxes.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace exe_packer::qt {

namespace {

// The text area shows about this many characters across and lines down, screen permitting.
constexpr int wanted_columns = 100;
constexpr int wanted_lines = 30;
// Room around the text area for the margins, the icon beside it and the button row below.
constexpr int frame_width = 60;
constexpr int frame_height = 80;
// The text area is never squeezed below this.
constexpr int smallest_text_width = 200;
constexpr int smallest_text_height = 100;

} // namespace

long_message_box::long_message_box(QWidget& parent, box_kind kind, const QString& title,
                                   const QString& message)
    : QDialog(&parent) {
    setObjectName(QStringLiteral("message_box"));
    setProperty(box_kind_property, QString::fromLatin1(look_of(kind).name));
    setWindowTitle(title);
    setModal(true);

    auto* icon = new QLabel(this);
    const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(look_of(kind).pixmap, nullptr, this).pixmap(icon_size));
    icon->setAlignment(Qt::AlignTop);

    auto* text = new QPlainTextEdit(message, this);
    text->setObjectName(QStringLiteral("message_text"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addWidget(text, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(body, 1);
    column->addWidget(buttons);

    // About a page of the report at once, no more than the screen has room for; the rest
    // scrolls.
    const QFontMetrics metrics = text->fontMetrics();
    const QRect room = parent.screen()->availableGeometry();
    const int width = std::min(metrics.averageCharWidth() * wanted_columns, room.width() * 4 / 5);
    const int height = std::min(metrics.lineSpacing() * wanted_lines, room.height() * 3 / 4);
    text->setMinimumSize(std::min(width, smallest_text_width),
                         std::min(height, smallest_text_height));
    resize(std::min(width + icon_size + frame_width, room.width() * 9 / 10),
           std::min(height + frame_height, room.height() * 9 / 10));
    ok->setFocus();
}

} // namespace exe_packer::qt
