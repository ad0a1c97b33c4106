#include "boxes/scrolling_message_box.h"

#include "boxes/message_boxes.h"
#include "packaging/outcome.h"
#include "packaging/texts.h"
#include "platform/text_conversion.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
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

// A text area holds its text as blocks, each ended by a paragraph separator. A line feed
// comes back from it as such a separator; so would these, which therefore cannot be told from
// a line feed in what it gives back.
bool has_other_block_ends(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
               c == QChar(0xFDD1);
    });
}

} // namespace

scrolling_message_box::scrolling_message_box(QWidget& parent, box_kind kind, const QString& title,
                                             std::string_view message, box_buttons buttons)
    : QDialog(&parent) {
    setObjectName(QStringLiteral("message_box"));
    setProperty(box_kind_property, QString::fromLatin1(look_of(kind).name));
    setWindowTitle(title);
    setModal(true);

    auto* icon = new QLabel(this);
    const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(look_of(kind).pixmap, nullptr, this).pixmap(icon_size));
    icon->setAlignment(Qt::AlignTop);

    auto* column = new QVBoxLayout;
    std::string_view scrolled = message;
    if (message.find('\n') != std::string_view::npos) {
        const message_parts parts = split_heading(message);
        heading_ = new QLabel(from_utf8(parts.heading), this);
        heading_->setObjectName(QStringLiteral("message_heading"));
        heading_->setTextFormat(Qt::PlainText);
        column->addWidget(heading_);
        scrolled = parts.body;
    }

    QString body = from_utf8(scrolled);
    // The text area's copy serves for Ctrl+C as well, unless it could not give the text back.
    if (has_other_block_ends(body)) {
        kept_text_ = body;
        text_kept_ = true;
    }
    auto* text = new QPlainTextEdit(this);
    text_ = text;
    text->setObjectName(QStringLiteral("message_text"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setPlainText(body);
    body = QString();
    column->addWidget(text, 1);

    auto* button_box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = button_box->button(QDialogButtonBox::Ok);
    ok_ = ok;
    ok->setDefault(true);
    connect(button_box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    if (buttons == box_buttons::ok_and_open_folder) {
        open_folder_ = button_box->addButton(from_utf8(text::open_folder_button),
                                             QDialogButtonBox::ActionRole);
        open_folder_->setObjectName(QStringLiteral("open_folder_button"));
        connect(open_folder_, &QPushButton::clicked, this, [this] { done(open_folder_result); });
    }

    auto* body_row = new QHBoxLayout;
    body_row->addWidget(icon);
    body_row->addLayout(column, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body_row, 1);
    outer->addWidget(button_box);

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

void scrolling_message_box::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // The text area has its size by now: its last line goes to the bottom of it.
        text_->moveCursor(QTextCursor::End);
        text_->ensureCursorVisible();
    }
}

QString scrolling_message_box::message() const {
    QString text;
    if (text_kept_) {
        text = kept_text_;
    } else {
        // The raw text, unlike the plain one, keeps no-break spaces and line separators as
        // they are.
        text = text_->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, u'\n');
    }
    if (heading_ != nullptr) {
        text.prepend(heading_->text() + QLatin1Char('\n'));
    }
    return text;
}

box_contents scrolling_message_box::contents() const {
    // A selection that spans lines holds a paragraph separator where each line ends.
    QString selection = text_->textCursor().selectedText();
    selection.replace(QChar::ParagraphSeparator, u'\n');
    box_contents contents{windowTitle(), message(), ok_->text(), selection};
    if (open_folder_ != nullptr) {
        contents.further_buttons.append(open_folder_->text());
    }
    return contents;
}

} // namespace exe_packer::qt
