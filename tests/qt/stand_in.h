// Putting the stand-in packaging tool first on the search path and reading what it received.
// The child inherits this process's environment, so a test sets the stand-in's variables here.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QtGlobal>

namespace exe_packer::qt::testing {

inline const QByteArray& original_search_path() {
    static const QByteArray path = qgetenv("PATH");
    return path;
}

inline void use_search_path(const QByteArray& path) {
    qputenv("PATH", path);
}

inline void put_stand_in_first() {
    use_search_path(QByteArray(EXE_PACKER_STAND_IN_DIR) + ':' + original_search_path());
}

inline void clear_stand_in_settings() {
    for (const char* name :
         {"STAND_IN_RECORD", "STAND_IN_STDERR", "STAND_IN_STDERR_REPEAT", "STAND_IN_STDOUT_BYTES",
          "STAND_IN_CLOSE_STDERR", "STAND_IN_SLEEP_MS", "STAND_IN_CRASH", "STAND_IN_EXIT",
          "STAND_IN_GRANDCHILD", "STAND_IN_PID_FILE", "STAND_IN_WAIT_FOR"}) {
        qunsetenv(name);
    }
}

// The arguments the stand-in recorded, argv[0] first; empty when it never ran.
inline QStringList recorded_arguments(const QString& record_path) {
    QFile record(record_path);
    if (!record.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList arguments;
    for (const QByteArray& argument : record.readAll().split('\0')) {
        arguments.append(QString::fromUtf8(argument));
    }
    arguments.removeLast(); // after the last NUL
    return arguments;
}

} // namespace exe_packer::qt::testing
