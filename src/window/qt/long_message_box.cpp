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

    // As large as the text asks, up to what the screen has room for.
    const QFontMetrics metrics = text->fontMetrics();
    const QRect room = parent.screen()->availableGeometry();
    const int width = std::min(metrics.averageCharWidth() * wanted_columns, room.width() * 4 / 5);
    const int height = std::min(metrics.lineSpacing() * wanted_lines, room.height() * 3 / 4);
    text->setMinimumSize(std::min(width, 200), std::min(height, 100));
    resize(std::min(width + icon_size + 60, room.width() * 9 / 10),
           std::min(height + 80, room.height() * 9 / 10));
    ok->setFocus();
}

} // namespace exe_packer::qt
