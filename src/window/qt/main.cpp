// The program's entry point: Qt's own texts in the user's language, the main window and the
// event loop, nothing else.
#include "packing_window.h"
#include "platform/toolkit_translations.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto translations = exe_packer::qt::load_toolkit_translations();
    exe_packer::qt::packing_window root;
    root.show();
    return app.exec();
}
