// A message box for text too long for an ordinary one: the whole message in a read-only,
// selectable, scrolling text area, the box kept inside the screen, one OK button.
#pragma once

#include "packaging/packing_host.h"

#include <QDialog>
#include <QString>

namespace exe_packer::qt {

class long_message_box final : public QDialog {
    Q_OBJECT

public:
    long_message_box(QWidget& parent, box_kind kind, const QString& title, const QString& message);
};

} // namespace exe_packer::qt
