// Ctrl+C in a message box copies the box's whole message, whatever is selected and whichever
// of its widgets has the focus, as a standard message box does on Windows. Qt's QMessageBox
// does so only on Windows; this gives every box of the program the same behaviour. Active
// while the copier exists.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace exe_packer::qt {

class message_copier final : public QObject {
    Q_OBJECT

public:
    // message gives the whole message when it is copied.
    message_copier(QWidget& box, std::function<QString()> message);
    ~message_copier() override;
    message_copier(const message_copier&) = delete;
    message_copier& operator=(const message_copier&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    QWidget& box_;
    std::function<QString()> message_;
};

} // namespace exe_packer::qt
