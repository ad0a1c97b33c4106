// The program's entry point: the main window and the event loop, nothing else.
#include "window/qt/main_window.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    exe_packer::qt::main_window root;
    root.show();
    return app.exec();
}
