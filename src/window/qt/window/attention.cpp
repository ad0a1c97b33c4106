#include "window/attention.h"

#include <QApplication>
#include <QWidget>

namespace exe_packer::qt {

void ask_for_attention(QWidget& root) {
    if (!root.isActiveWindow()) {
        // 0: until the window is activated.
        QApplication::alert(&root, 0);
    }
}

} // namespace exe_packer::qt
