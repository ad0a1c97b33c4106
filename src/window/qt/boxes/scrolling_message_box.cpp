#include "boxes/scrolling_message_box.h"

#include "boxes/message_boxes.h"
#include "boxes/report_view.h"
#include "packaging/box_size.h"
#include "packaging/outcome.h"
#include "packaging/texts.h"
#include "platform/text_conversion.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <optional>
#include <string_view>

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

// The report, read-only but selectable, shown from the message's own bytes.
report_view* make_text_area(QWidget& dialog) {
    auto* text = new report_view(&dialog);
    text->setObjectName(QStringLiteral("message_text"));
    return text;
}

// Around the text area's lines: its frame, its margins and a scroll bar either way.
box_extent text_padding(const report_view& text) {
    const int around = 2 * text.frameWidth() + 2 * report_view::margin +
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
                                             std::string_view message, box_buttons buttons,
                                             const std::optional<QFont>& report)
    : QDialog(&parent), title_(title), message_(message) {
    setObjectName(QStringLiteral("message_box"));
    setProperty(box_kind_property, QString::fromLatin1(look_of(kind).name));
    setWindowTitle(from_utf8(title));
    setModal(true);

    QLabel* icon = make_icon(*this, kind);
    auto* column = new QVBoxLayout;
    text_ = make_text_area(*this);
    const bool headed = message.find('\n') != std::string_view::npos;
    const message_parts parts = split_heading(message);
    if (headed) {
        column->addWidget(make_heading(*this, from_utf8(parts.heading)));
    }
    text_->show_report(headed ? parts.body : message);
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
    const auto lines = static_cast<int>(std::min<std::size_t>(text_->line_count(), INT_MAX));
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
        text_->move_to_end();
    }
}

box_contents scrolling_message_box::contents() const {
    const QString selection = text_->selected_text();
    box_contents contents{title_, message_, ok_->text(), selection};
    if (open_folder_ != nullptr) {
        contents.further_buttons.append(open_folder_->text());
    }
    return contents;
}

} // namespace exe_packer::qt
