// A message box for text too long for an ordinary one: the whole message in a read-only,
// selectable, scrolling text area, the box kept inside the screen, one OK button.
#pragma once

#include "packaging/packing_host.h"

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace exe_packer::qt {

class long_message_box final : public QDialog {
    Q_OBJECT

public:
    // The box keeps no copy of message beside its text area's own, where it can.
    long_message_box(QWidget& parent, box_kind kind, const QString& title, QString message);

    // The whole message, as it was given.
    QString message() const;

private:
    QPlainTextEdit* text_;
    // Set only when the text area could not give the message back as it was.
    QString kept_message_;
    bool message_kept_ = false;
};

} // namespace exe_packer::qt
