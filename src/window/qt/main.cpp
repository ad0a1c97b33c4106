// The program's entry point: Qt's own texts in the user's language, the main window and the
// event loop, nothing else.
#include "platform/toolkit_translations.h"
#include "window/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto translations = exe_packer::qt::load_toolkit_translations();
    exe_packer::qt::main_window root;
    root.show();
    return app.exec();
}
