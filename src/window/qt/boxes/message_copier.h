// Ctrl+C in one of the program's boxes, whichever of its widgets has the focus: with text
// selected in the report, the selection; otherwise the whole box in the copy form of the
// Windows ordinary message box (packaging/box_copy.h), the same in both front ends. Qt's
// QMessageBox copies itself only on Windows; this gives every box of the program the same
// behaviour. Active while the copier exists.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

class QWidget;

namespace exe_packer::qt {

// A box at the moment of the copy. Its title and message are the UTF-8 texts the core gave it,
// from which it made what it shows; its buttons and selection are read from it.
struct box_contents {
    std::string_view title;
    std::string_view message;
    QString button;                // the text of its first button, 确定, as shown
    QString selection;             // the text selected in the report; empty when none is
    QStringList further_buttons{}; // the texts of the buttons after the first
};

class message_copier final : public QObject {
    Q_OBJECT

public:
    // contents reads shown_box when Ctrl+C is pressed.
    message_copier(QWidget& shown_box, std::function<box_contents()> contents);
    ~message_copier() override;
    message_copier(const message_copier&) = delete;
    message_copier& operator=(const message_copier&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QWidget& shown_box_;
    std::function<box_contents()> contents_;
};

} // namespace exe_packer::qt
