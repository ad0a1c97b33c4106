#include "window/attention.h"

#include <QApplication>
#include <QWidget>

namespace exe_packer::qt {

attention_when_done::~attention_when_done() {
    if (!root_.isActiveWindow()) {
        // 0: until the window is activated.
        QApplication::alert(&root_, 0);
    }
}

} // namespace exe_packer::qt
