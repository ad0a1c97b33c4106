// The search paths and stand-in settings that make the packaging tool misbehave in one way
// each. The child inherits this process's environment, so a case sets everything here, and
// forget() puts the environment back as it was.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>
#include <array>
#include <initializer_list>

namespace exe_packer::faults {

// Where the search path leads the lookup of "pyinstaller".
enum class tool_place {
    stand_in,        // the stand-in tool, first on the search path
    missing,         // nothing of that name anywhere on the search path
    not_executable,  // a regular file of that name without execute permission
    directory_only,  // a directory of that name
    directory_first, // a directory of that name, then the stand-in in a later entry
};

class faulty_tool {
public:
    faulty_tool() : saved_path_(qgetenv("PATH")) {}
    ~faulty_tool() { forget(); }
    faulty_tool(const faulty_tool&) = delete;
    faulty_tool& operator=(const faulty_tool&) = delete;

    bool valid() const { return scratch_.isValid(); }
    QString file(const QString& name) const { return scratch_.filePath(name); }
    QString record_path() const { return file(QStringLiteral("record")); }

    // Lays out the search path for one case; returns false when the file system said no.
    bool place(tool_place where) {
        const QString empty_dir = file(QStringLiteral("empty"));
        const QString odd_dir = file(QStringLiteral("odd"));
        if (!QDir().mkpath(empty_dir) || !QDir().mkpath(odd_dir)) {
            return false;
        }
        const QString odd_tool = odd_dir + QStringLiteral("/pyinstaller");
        QDir(odd_tool).removeRecursively();
        QFile::remove(odd_tool);
        switch (where) {
        case tool_place::stand_in:
            return use_path({stand_in_dir(), empty_dir});
        case tool_place::missing:
            return use_path({empty_dir});
        case tool_place::not_executable: {
            QFile script(odd_tool);
            if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\nexit 0\n") < 0) {
                return false;
            }
            script.close();
            return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner) &&
                   use_path({odd_dir});
        }
        case tool_place::directory_only:
            return QDir().mkpath(odd_tool) && use_path({odd_dir});
        case tool_place::directory_first:
            return QDir().mkpath(odd_tool) && use_path({odd_dir, stand_in_dir()});
        }
        return false;
    }

    // What the stand-in writes to its standard error.
    bool write_standard_error(const QByteArray& bytes, int repeat = 1) {
        QFile out(file(QStringLiteral("stderr")));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
            return false;
        }
        set("STAND_IN_STDERR", QFile::encodeName(out.fileName()));
        set("STAND_IN_STDERR_REPEAT", QByteArray::number(repeat));
        return true;
    }

    void record_arguments() { set("STAND_IN_RECORD", QFile::encodeName(record_path())); }
    bool ran() const { return QFile::exists(record_path()); }

    void set(const char* name, const QByteArray& value) { qputenv(name, value); }

    void forget() {
        for (const char* name : stand_in_variables) {
            qunsetenv(name);
        }
        QFile::remove(record_path());
        qputenv("PATH", saved_path_);
    }

    static QString stand_in_dir() { return QStringLiteral(EXE_PACKER_STAND_IN_DIR); }

private:
    static constexpr std::array<const char*, 8> stand_in_variables{
        "STAND_IN_RECORD",       "STAND_IN_STDERR",       "STAND_IN_STDERR_REPEAT",
        "STAND_IN_STDOUT_BYTES", "STAND_IN_CLOSE_STDERR", "STAND_IN_SLEEP_MS",
        "STAND_IN_CRASH",        "STAND_IN_EXIT"};

    bool use_path(std::initializer_list<QString> dirs) {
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

    QTemporaryDir scratch_;
    QByteArray saved_path_;
};

} // namespace exe_packer::faults
