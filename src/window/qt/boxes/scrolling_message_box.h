// A message box for text too long for an ordinary one. The message's first line stays in sight
// as the box's heading; the rest is in a read-only, selectable, scrolling text area that opens
// scrolled to its last line, where a tool's report names what went wrong. The box is kept
// inside the screen and has an OK button, the default, and when asked 打开所在文件夹 beside
// it. A message without a line feed has no heading of its own: all of it scrolls.
#pragma once

#include "boxes/message_copier.h"
#include "packaging/packing_host.h"

#include <QDialog>
#include <QString>
#include <string_view>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace exe_packer::qt {

class scrolling_message_box final : public QDialog {
    Q_OBJECT

public:
    // What exec() returns when 打开所在文件夹 was pressed; OK and Esc give another result.
    static constexpr int open_folder_result = 2;

    // message is UTF-8. The box keeps no copy of it beside its text area's own, where it can.
    scrolling_message_box(QWidget& parent, box_kind kind, const QString& title,
                          std::string_view message, box_buttons buttons = box_buttons::ok);

    // The whole message, as it was given: the heading, a line feed and the rest.
    [[nodiscard]] QString message() const;

    // What a copy reads: the title, the whole message, the button, and what is selected in
    // the report, with line feeds between its lines.
    [[nodiscard]] box_contents contents() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* heading_ = nullptr; // null when the message has no line feed
    QPlainTextEdit* text_;
    QPushButton* ok_ = nullptr;
    QPushButton* open_folder_ = nullptr; // null when the box has only OK
    // Set only when the text area could not give its text back as it was.
    QString kept_text_;
    bool text_kept_ = false;
};

} // namespace exe_packer::qt
