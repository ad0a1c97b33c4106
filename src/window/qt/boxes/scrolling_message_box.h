// A message box for text too long for an ordinary one. The message's first line stays in sight
// as the box's heading; the rest is in a read-only, selectable, scrolling text area that opens
// scrolled to its last line, where a tool's report names what went wrong. The box is kept
// inside the screen and has an OK button, the default, and when asked 打开所在文件夹 beside
// it. A message without a line feed has no heading of its own: all of it scrolls.
#pragma once

#include "boxes/message_copier.h"
#include "packaging/packing_host.h"

#include <QDialog>
#include <QFont>
#include <optional>
#include <string_view>

class QDialogButtonBox;
class QPushButton;

namespace exe_packer::qt {

class report_view;

class scrolling_message_box final : public QDialog {
    Q_OBJECT

public:
    // What exec() returns when 打开所在文件夹 was pressed; OK and Esc give another result.
    static constexpr int open_folder_result = 2;

    // title and message are UTF-8 and outlive the box, as the core's texts do while the box is
    // shown: the text area shows the message's own bytes, and copies nothing of them. report:
    // the font of the text area when it holds a tool's report; otherwise the box's own.
    scrolling_message_box(QWidget& parent, box_kind kind, std::string_view title,
                          std::string_view message, box_buttons buttons = box_buttons::ok,
                          const std::optional<QFont>& report = std::nullopt);

    // What a copy reads: the title, the whole message, the buttons, and what is selected in
    // the report, with line feeds between its lines.
    [[nodiscard]] box_contents contents() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QDialogButtonBox* make_buttons(box_buttons buttons);
    void fit_to_screen(const QWidget& parent);

    std::string_view title_;
    std::string_view message_;
    report_view* text_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* open_folder_ = nullptr; // null when the box has only OK
};

} // namespace exe_packer::qt
