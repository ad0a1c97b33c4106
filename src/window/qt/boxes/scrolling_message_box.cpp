#include "boxes/scrolling_message_box.h"

#include "boxes/message_boxes.h"
#include "boxes/report_pieces.h"
#include "packaging/box_size.h"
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
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace exe_packer::qt {

namespace {

int icon_size(const QWidget& dialog) {
    return dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &dialog);
}

// The icon of the box's kind, at the top beside the message.
QLabel* make_icon(QWidget& dialog, box_kind kind) {
    auto* icon = new QLabel(&dialog);
    icon->setPixmap(dialog.style()
                        ->standardIcon(look_of(kind).pixmap, nullptr, &dialog)
                        .pixmap(icon_size(dialog)));
    icon->setAlignment(Qt::AlignTop);
    return icon;
}

QLabel* make_heading(QWidget& dialog, const QString& heading) {
    auto* label = new QLabel(heading, &dialog);
    label->setObjectName(QStringLiteral("message_heading"));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The message's first line, taken off message in place when it has more lines than one, so that
// a report of any length is held once here and then once in the text area.
std::optional<QString> take_heading(QString& message) {
    if (!message.contains(u'\n')) {
        return std::nullopt;
    }
    const auto parts =
        split_heading(std::u16string_view(reinterpret_cast<const char16_t*>(message.utf16()),
                                          static_cast<std::size_t>(message.size())));
    QString heading = message.left(static_cast<qsizetype>(parts.heading.size()));
    message.remove(0, message.size() - static_cast<qsizetype>(parts.body.size()));
    return heading;
}

// The report, read-only but selectable; a line too long to lay out at once in pieces.
QPlainTextEdit* make_text_area(QWidget& dialog) {
    auto* text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("message_text"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    return text;
}

// Around the text area's lines: its frame, the document's margins and a scroll bar either way.
box_extent text_padding(const QPlainTextEdit& text) {
    const int around = 2 * text.frameWidth() +
                       static_cast<int>(std::ceil(2 * text.document()->documentMargin())) +
                       text.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &text);
    return {around, around};
}

// The icon beside the message, the buttons below both.
void lay_out(QWidget& dialog, QLabel* icon, QLayout* message, QWidget* buttons) {
    auto* body_row = new QHBoxLayout;
    body_row->addWidget(icon);
    body_row->addLayout(message, 1);
    auto* outer = new QVBoxLayout(&dialog);
    outer->addLayout(body_row, 1);
    outer->addWidget(buttons);
}

} // namespace

scrolling_message_box::scrolling_message_box(QWidget& parent, box_kind kind, std::string_view title,
                                             std::string_view message, QString shown,
                                             box_buttons buttons,
                                             const std::optional<QFont>& report)
    : QDialog(&parent), title_(title), message_(message) {
    setObjectName(QStringLiteral("message_box"));
    setProperty(box_kind_property, QString::fromLatin1(look_of(kind).name));
    setWindowTitle(from_utf8(title));
    setModal(true);

    QLabel* icon = make_icon(*this, kind);
    auto* column = new QVBoxLayout;
    text_ = make_text_area(*this);
    if (shown.isNull()) {
        // Not measured, so not converted: the report goes from UTF-8 into the text area.
        const message_parts parts = split_heading(message);
        if (message.find('\n') != std::string_view::npos) {
            column->addWidget(make_heading(*this, from_utf8(parts.heading)));
        }
        show_in_pieces(*text_, message.find('\n') != std::string_view::npos ? parts.body : message);
    } else {
        QString body = std::move(shown);
        if (const std::optional<QString> heading = take_heading(body)) {
            column->addWidget(make_heading(*this, *heading));
        }
        show_in_pieces(*text_, std::move(body));
    }
    if (report.has_value()) {
        text_->setFont(*report);
    }
    column->addWidget(text_, 1);
    lay_out(*this, icon, column, make_buttons(buttons));
    fit_to_screen(parent);
    ok_->setFocus();
}

QDialogButtonBox* scrolling_message_box::make_buttons(box_buttons buttons) {
    auto* button_box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    ok_ = button_box->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(button_box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    if (buttons == box_buttons::ok_and_open_folder) {
        open_folder_ = button_box->addButton(from_utf8(text::open_folder_button),
                                             QDialogButtonBox::ActionRole);
        open_folder_->setObjectName(QStringLiteral("open_folder_button"));
        connect(open_folder_, &QPushButton::clicked, this, [this] { done(open_folder_result); });
    }
    return button_box;
}

// About a page of the report at once, no more than the screen has room for; the rest scrolls
// (packaging/box_size.h). The text area's lines are not wrapped: it takes as many as the text
// has.
void scrolling_message_box::fit_to_screen(const QWidget& parent) {
    const QFontMetrics metrics = text_->fontMetrics();
    const QRect room = parent.screen()->availableGeometry();
    // All of the box but the text area, as its layout places them.
    const QSize frame = sizeHint() - text_->sizeHint();
    const int lines = text_->document()->blockCount();
    const scrolling_box_size fitted = fit_scrolling_box({{room.width(), room.height()},
                                                         metrics.averageCharWidth(),
                                                         metrics.lineSpacing(),
                                                         text_padding(*text_),
                                                         {frame.width(), frame.height()}},
                                                        [lines](int, int) { return lines; });
    text_->setMinimumSize(fitted.smallest.width, fitted.smallest.height);
    resize(fitted.box.width, fitted.box.height);
}

void scrolling_message_box::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        // The text area has its size by now: its last line goes to the bottom of it.
        text_->moveCursor(QTextCursor::End);
        text_->ensureCursorVisible();
    }
}

box_contents scrolling_message_box::contents() const {
    const QTextCursor cursor = text_->textCursor();
    const QString selection =
        cursor.hasSelection() ? report_text(*text_, cursor.selectionStart(), cursor.selectionEnd())
                              : QString();
    box_contents contents{title_, message_, ok_->text(), selection};
    if (open_folder_ != nullptr) {
        contents.further_buttons.append(open_folder_->text());
    }
    return contents;
}

} // namespace exe_packer::qt
