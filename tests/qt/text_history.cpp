/*
 * Samples a label's text from an application-wide event filter, and again on request, into a list
 * that grows only when the text changes.
 */
#include "text_history.h"

#include <QCoreApplication>

namespace exe_packer::qt::testing {

text_history::text_history(QLabel& label) : label_(&label) {
    take();
    QCoreApplication::instance()->installEventFilter(this);
}

text_history::~text_history() {
    QCoreApplication::instance()->removeEventFilter(this);
}

QStringList text_history::texts() {
    take();
    return texts_;
}

bool text_history::eventFilter(QObject* target, QEvent* event) {
    take();
    return QObject::eventFilter(target, event);
}

void text_history::take() {
    // Only the last entry is compared, so A, B, A gives three.
    if (label_ != nullptr && (texts_.isEmpty() || texts_.back() != label_->text())) {
        texts_.append(label_->text());
    }
}

} // namespace exe_packer::qt::testing
