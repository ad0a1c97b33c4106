#include "window/program_icon.h"

#include <QString>
#include <array>

// The resource lives in a static library: nothing would pull its registration into the
// program unless it is named. Outside any namespace, where the resource compiler defines it.
static void register_icon_resource() {
    Q_INIT_RESOURCE(icons);
}

namespace exe_packer::qt {

QIcon program_icon() {
    register_icon_resource();
    QIcon icon;
    for (const int size : std::array{16, 24, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/exe-packer-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

} // namespace exe_packer::qt
