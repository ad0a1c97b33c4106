#include "boxes/message_boxes.h"

#include "boxes/message_copier.h"
#include "boxes/report_font.h"
#include "boxes/scrolling_message_box.h"
#include "packaging/box_choice.h"
#include "packaging/box_size.h"
#include "packaging/outcome.h"
#include "packaging/texts.h"
#include "platform/text_conversion.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <limits>
#include <optional>
#include <utility>

namespace exe_packer::qt {

namespace {

// An ordinary box wraps its text at about this width.
constexpr int ordinary_box_text_width = 500;

// The message's heading and the rest, as a failure box sets them apart.
basic_message_parts<char16_t> parts_of(const QString& message) {
    return split_heading(std::u16string_view(reinterpret_cast<const char16_t*>(message.utf16()),
                                             static_cast<std::size_t>(message.size())));
}

QString to_qstring(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

int wrapped_height(const QFont& font, const QString& text) {
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, ordinary_box_text_width, 1 << 20),
                      Qt::TextWordWrap | Qt::TextWrapAnywhere, text)
        .height();
}

// A short message's height in an ordinary box, against the room the screen the window is on has
// for it (packaging/box_size.h): a tool's report in its own font below the heading. Without a
// screen there is nothing to outgrow.
measured_message measure_in_ordinary_box(const QWidget& root, const QString& message,
                                         const std::optional<QFont>& report) {
    const QScreen* screen = root.screen();
    if (screen == nullptr) {
        return {0, std::numeric_limits<int>::max()};
    }
    int height = 0;
    if (report.has_value()) {
        const auto parts = parts_of(message);
        height = wrapped_height(root.font(), to_qstring(parts.heading)) +
                 wrapped_height(*report, to_qstring(parts.body));
    } else {
        height = wrapped_height(root.font(), message);
    }
    return {height, ordinary_box_room(screen->availableGeometry().height())};
}

// The heading as the box's text and the tool's report below it, in the report's font. An empty
// report leaves the heading alone.
void set_report_apart(QMessageBox& ordinary_box, const QString& text, const QFont& report) {
    const auto parts = parts_of(text);
    if (parts.body.empty()) {
        return;
    }
    ordinary_box.setText(to_qstring(parts.heading));
    ordinary_box.setInformativeText(to_qstring(parts.body));
    if (auto* label =
            ordinary_box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        label->setTextFormat(Qt::PlainText);
        label->setFont(report);
    }
}

box_answer show_scrolling_box(QWidget& root, box_kind kind, std::string_view title,
                              std::string_view message, box_buttons buttons,
                              const std::optional<QFont>& report) {
    // A long report is kept once, as the core gave it: the box's text area shows its bytes.
    scrolling_message_box scrolling_box(root, kind, title, message, buttons, report);
    const message_copier copier(scrolling_box,
                                [&scrolling_box] { return scrolling_box.contents(); });
    return scrolling_box.exec() == scrolling_message_box::open_folder_result
               ? box_answer::open_folder
               : box_answer::ok;
}

// text: the message as it was measured, shown as it is.
box_answer show_ordinary_box(QWidget& root, box_kind kind, std::string_view title,
                             std::string_view message, const QString& text, box_buttons buttons,
                             const std::optional<QFont>& report) {
    QMessageBox ordinary_box(look_of(kind).icon, from_utf8(title), text, QMessageBox::Ok, &root);
    ordinary_box.setObjectName(QStringLiteral("message_box"));
    ordinary_box.setProperty(box_kind_property, QString::fromLatin1(look_of(kind).name));
    // The tool's output may hold '<' and '&'; it is shown as written.
    ordinary_box.setTextFormat(Qt::PlainText);
    if (report.has_value()) {
        set_report_apart(ordinary_box, text, *report);
    }
    QAbstractButton* ok = ordinary_box.button(QMessageBox::Ok);
    QPushButton* open_folder = nullptr;
    if (buttons == box_buttons::ok_and_open_folder) {
        // No mnemonic: it would change the button's accessible name.
        open_folder =
            ordinary_box.addButton(from_utf8(text::open_folder_button), QMessageBox::ActionRole);
        open_folder->setObjectName(QStringLiteral("open_folder_button"));
        // With a second button QMessageBox would find no button for Esc of its own.
        ordinary_box.setDefaultButton(QMessageBox::Ok);
        ordinary_box.setEscapeButton(ok);
    }
    // Its text label is not selectable: a copy is always of the whole box.
    const message_copier copier(ordinary_box, [title, message, ok, open_folder] {
        box_contents contents{title, message, ok->text(), {}};
        if (open_folder != nullptr) {
            contents.further_buttons.append(open_folder->text());
        }
        return contents;
    });
    ordinary_box.exec();
    return open_folder != nullptr && ordinary_box.clickedButton() == open_folder
               ? box_answer::open_folder
               : box_answer::ok;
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

box_answer show_message_box(QWidget& root, box_kind kind, std::string_view title,
                            std::string_view message, box_buttons buttons, box_text text) {
    const std::optional<QFont> report =
        text == box_text::tool_report ? std::optional<QFont>(report_font()) : std::nullopt;
    // The message is made a QString once: when it is measured, that is the one either box shows.
    std::optional<QString> measured;
    if (takes_scrolling_box(message, [&root, &measured, &report, message] {
            return measure_in_ordinary_box(root, measured.emplace(from_utf8(message)), report);
        })) {
        // What was measured is not kept: the box shows the message's own bytes.
        measured.reset();
        return show_scrolling_box(root, kind, title, message, buttons, report);
    }
    return show_ordinary_box(root, kind, title, message, measured.value(), buttons, report);
}

} // namespace exe_packer::qt
