#include "stand_in.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <QTimer>
#include <QtGlobal>
#include <langinfo.h>
#include <string_view>
#include <system_error>
#include <utility>

namespace exe_packer::qt::testing {

namespace {

QByteArray bytes_of(std::string_view text) {
    return {text.data(), static_cast<qsizetype>(text.size())};
}

void clear_stand_in_settings() {
    for (const std::string_view name : contract::stand_in_variables) {
        qunsetenv(bytes_of(name).constData());
    }
}

// Permissions come last, after the bytes are written, so a file can end up without write
// permission. A short write counts as failure.
bool write_file(const QString& path, const QByteArray& bytes, QFile::Permissions permissions) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return false;
    }
    file.close();
    return file.setPermissions(permissions);
}

} // namespace

stand_in::stand_in() : saved_path_(qgetenv("PATH")) {
    clear_stand_in_settings();
}

stand_in::~stand_in() {
    clear_stand_in_settings();
    qputenv("PATH", saved_path_);
}

QString stand_in::directory() {
    return QStringLiteral(EXE_PACKER_STAND_IN_DIR);
}

QString stand_in::program() {
    return directory() + QStringLiteral("/pyinstaller");
}

bool stand_in::place(tool_place where) {
    const QString empty_dir = file(QStringLiteral("empty"));
    const QString odd_dir = file(QStringLiteral("odd"));
    if (!QDir().mkpath(empty_dir) || !QDir().mkpath(odd_dir)) {
        return false;
    }
    // What an earlier case left under the tool's name.
    const QString odd_tool = odd_dir + QStringLiteral("/pyinstaller");
    // At most one of these two finds something: the first clears a directory, the second a plain
    // file. Without them a leftover directory would block write_file(), and a leftover file would
    // block mkpath().
    QDir(odd_tool).removeRecursively();
    QFile::remove(odd_tool);

    const QFile::Permissions not_runnable = QFile::ReadOwner | QFile::WriteOwner;
    switch (where) {
    case tool_place::stand_in:
        // With an empty saved path the join below would end in a colon, and an empty entry means
        // the current directory to a path lookup.
        if (saved_path_.isEmpty()) {
            return use_path({directory()});
        }
        qputenv("PATH", QFile::encodeName(directory()) + ':' + saved_path_);
        return true;
    case tool_place::missing:
        return use_path({empty_dir});
    case tool_place::not_executable:
        return write_file(odd_tool, "#!/bin/sh\nexit 0\n", not_runnable) && use_path({odd_dir});
    case tool_place::not_a_program:
        // The execute bit is set, but the bytes are neither a script's "#!" nor a binary format,
        // so the lookup succeeds and the start fails.
        return write_file(odd_tool, "\x01\x02 not a program", QFile::ReadOwner | QFile::ExeOwner) &&
               use_path({odd_dir});
    case tool_place::directory_only:
        return QDir().mkpath(odd_tool) && use_path({odd_dir});
    case tool_place::directory_first:
        return QDir().mkpath(odd_tool) && use_path({odd_dir, directory()});
    case tool_place::not_executable_first:
        return write_file(odd_tool, "#!/bin/sh\nexit 0\n", not_runnable) &&
               use_path({odd_dir, directory()});
    }
    return false;
}

void stand_in::set(const char* name, const QByteArray& value) {
    qputenv(name, value);
}

bool stand_in::write_standard_error(const QByteArray& bytes, int repeat) {
    const QString path = file(QStringLiteral("stderr"));
    if (!write_file(path, bytes, QFile::ReadOwner | QFile::WriteOwner)) {
        return false;
    }
    set("STAND_IN_STDERR", QFile::encodeName(path));
    set("STAND_IN_STDERR_REPEAT", QByteArray::number(repeat));
    return true;
}

bool stand_in::behave_as(const contract::tool_behaviour& tool) {
    const QString folder = file(QStringLiteral("row")) + QLatin1Char('/');
    if (!QDir().mkpath(folder)) {
        return false;
    }
    const contract::stand_in_files files =
        contract::stand_in_files_in(QFile::encodeName(folder).toStdString());
    for (const contract::file_to_write& input : contract::stand_in_inputs(tool, files)) {
        if (!write_file(QFile::decodeName(QByteArray::fromStdString(input.path)),
                        bytes_of(input.bytes), QFile::ReadOwner | QFile::WriteOwner)) {
            return false;
        }
    }
    for (const auto& setting : contract::stand_in_settings(tool, files)) {
        set(setting.name.c_str(), QByteArray::fromStdString(setting.value));
    }
    return true;
}

// Dropping the old record makes ran() answer for runs after this call only.
void stand_in::record_arguments() {
    QFile::remove(record_path());
    set("STAND_IN_RECORD", QFile::encodeName(record_path()));
}

bool stand_in::ran() const {
    return QFile::exists(record_path());
}

QStringList stand_in::recorded_arguments() const {
    QFile record(record_path());
    if (!record.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList arguments;
    // Each argument ends in a NUL, so "a\0\0b\0" splits into "a", "", "b" and a last empty part.
    // Empty arguments thus survive, and even an empty record yields one part for removeLast() to
    // take.
    for (const QByteArray& argument : record.readAll().split('\0')) {
        arguments.append(QString::fromUtf8(argument));
    }
    arguments.removeLast(); // after the last NUL
    return arguments;
}

void stand_in::report_pids() {
    QFile::remove(pid_path());
    set("STAND_IN_PID_FILE", QFile::encodeName(pid_path()));
}

stand_in_pids stand_in::pids() const {
    QFile pid_file(pid_path());
    if (!pid_file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // "412 413\n" gives tool 412 and helper 413. A file with only one number so far gives zeros,
    // so a caller can poll until helper is set.
    const QList<QByteArray> fields = pid_file.readAll().simplified().split(' ');
    if (fields.size() != 2) {
        return {};
    }
    return {static_cast<pid_t>(fields[0].toLong()), static_cast<pid_t>(fields[1].toLong())};
}

// Piece n lies in "piece<n>" and waits for "piece<n>.go". Old .go files are removed, or a piece
// would be released before its turn.
bool stand_in::pace_standard_error(const QList<QByteArray>& pieces) {
    const QString prefix = file(QStringLiteral("piece"));
    for (qsizetype index = 0; index < pieces.size(); ++index) {
        const QString piece = prefix + QString::number(index);
        QFile::remove(piece + QStringLiteral(".go"));
        if (!write_file(piece, pieces[index], QFile::ReadOwner | QFile::WriteOwner)) {
            return false;
        }
    }
    // The stand-in stops at the first piece that is not there.
    QFile::remove(prefix + QString::number(pieces.size()));
    set("STAND_IN_STEPS", QFile::encodeName(prefix));
    return true;
}

// The file's existence is the signal; it stays empty. The index counts from 0, as in
// pace_standard_error().
bool stand_in::release_piece(qsizetype index) {
    QFile go(file(QStringLiteral("piece%1.go").arg(index)));
    return go.open(QIODevice::WriteOnly);
}

void stand_in::hold_until_released() {
    const QString release_path = file(QStringLiteral("release"));
    QFile::remove(release_path);
    set("STAND_IN_WAIT_FOR", QFile::encodeName(release_path));
}

bool stand_in::release() {
    QFile released(file(QStringLiteral("release")));
    return released.open(QIODevice::WriteOnly);
}

// Replaces the whole search path, so a pyinstaller installed on the machine cannot be found
// through inherited entries.
bool stand_in::use_path(std::initializer_list<QString> dirs) {
    QByteArray path;
    for (const QString& dir : dirs) {
        if (!path.isEmpty()) {
            path.append(':');
        }
        path.append(QFile::encodeName(dir));
    }
    qputenv("PATH", path);
    return true;
}

QString system_words(int error) {
    // The message arrives in the encoding of the C locale, which CODESET names; UTF-8 is the
    // fallback when Qt has no decoder for it.
    const QByteArray words = QByteArray::fromStdString(std::generic_category().message(error));
    QStringDecoder decoder(::nl_langinfo(CODESET));
    return decoder.isValid() ? decoder.decode(words) : QString::fromUtf8(words);
}

on_file_appearing::on_file_appearing(const QString& path, std::function<void()> act)
    : path_(path), act_(std::move(act)) {
    // The folder is watched because the file may not exist yet. With folder_ as context, neither
    // the connection nor the timer can call look() once this object is gone.
    QObject::connect(&folder_, &QFileSystemWatcher::directoryChanged, &folder_, [this] { look(); });
    watching_ = folder_.addPath(QFileInfo(path).absolutePath());
    // Queued after the watch is set: a file that was there earlier causes no change signal, and
    // this look finds it.
    QTimer::singleShot(0, &folder_, [this] { look(); });
}

void on_file_appearing::look() {
    if (acted_ || !QFileInfo::exists(path_)) {
        return;
    }
    // Set before the call, so that a folder change handled in an event loop inside act_ cannot
    // call it a second time.
    acted_ = true;
    act_();
}

} // namespace exe_packer::qt::testing
