// The program's entry point: the application, the program's start and the event loop, nothing
// else.
#include "program_start.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto window = exe_packer::qt::start_program();
    return app.exec();
}
