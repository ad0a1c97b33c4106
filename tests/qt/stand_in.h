// The stand-in packaging tool (tests/support/stand_in_tool.cpp) as every Qt suite uses it: where
// the search path leads the lookup of "pyinstaller", what the stand-in is told to do, and what
// it recorded. The window's child inherits this process's environment, so a test sets all of
// it here; the harness clears every setting of the stand-in when it is made and puts the
// environment back as it found it when it goes.
#pragma once

#include "contract_cases.h"

#include <QByteArray>
#include <QFileSystemWatcher>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <sys/types.h>

namespace exe_packer::qt::testing {

// Where the search path leads the lookup of "pyinstaller".
enum class tool_place {
    stand_in,             // the stand-in, first on the inherited search path
    missing,              // nothing of that name anywhere on the search path
    not_executable,       // a regular file of that name without execute permission
    not_a_program,        // an executable file of that name that the system cannot run
    directory_only,       // a directory of that name
    directory_first,      // a directory of that name, then the stand-in in a later entry
    not_executable_first, // a file of that name that cannot be run, then the stand-in
};

// The process ids the stand-in writes once it runs: its own and its helper's (0 without one).
struct stand_in_pids {
    pid_t tool = 0;
    pid_t helper = 0;
};

class stand_in {
public:
    stand_in();
    ~stand_in();
    stand_in(const stand_in&) = delete;
    stand_in& operator=(const stand_in&) = delete;
    stand_in(stand_in&&) = delete;
    stand_in& operator=(stand_in&&) = delete;

    // The folder the build puts the stand-in in, alone, and the stand-in itself.
    static QString directory();
    static QString program();

    // False when the harness has no scratch folder of its own.
    [[nodiscard]] bool valid() const { return scratch_.isValid(); }
    // A file in the harness's scratch folder.
    [[nodiscard]] QString file(const QString& name) const { return scratch_.filePath(name); }

    // Lays out the search path for one case; false when the file system said no.
    bool place(tool_place where);

    // Sets one of the stand-in's variables (STAND_IN_EXIT, STAND_IN_CRASH, ...).
    void set(const char* name, const QByteArray& value);
    // What the stand-in writes to its standard error, repeat times.
    bool write_standard_error(const QByteArray& bytes, int repeat = 1);
    // The stand-in does what a row of the contract table says: its report, standard output,
    // early close of standard error, exit status or crash. False when the report could not be
    // written.
    bool behave_as(const contract::tool_behaviour& tool);

    // The stand-in records its arguments from now on.
    void record_arguments();
    [[nodiscard]] QString record_path() const { return file(QStringLiteral("record")); }
    // True once the stand-in has run (and written its record).
    [[nodiscard]] bool ran() const;
    // The arguments it recorded, argv[0] first; empty when it never ran.
    [[nodiscard]] QStringList recorded_arguments() const;

    // The stand-in writes its process ids to pid_path() once it runs.
    void report_pids();
    [[nodiscard]] QString pid_path() const { return file(QStringLiteral("pids")); }
    // What it wrote; zeros until then.
    [[nodiscard]] stand_in_pids pids() const;

    // The stand-in writes its report piece by piece: each piece once release_piece() has been
    // called for it (waiting at most a minute for each). False when a piece could not be
    // written.
    bool pace_standard_error(const QList<QByteArray>& pieces);
    bool release_piece(qsizetype index);

    // The stand-in runs until release() is called (at most for a minute).
    void hold_until_released();
    bool release();

private:
    bool use_path(std::initializer_list<QString> dirs);

    QTemporaryDir scratch_;
    QByteArray saved_path_;
};

// The C library's description of an errno value in the test's locale, decoded by Qt from the
// locale's encoding: what a box names when the tool cannot be started.
QString system_words(int error);

// Calls act once, from the event loop, as soon as the file at path exists: a wait on the file's
// appearance (the folder is watched), not on time. The folder must exist already. A file that
// is there before the watch begins is acted on from the event loop's next turn.
class on_file_appearing {
public:
    on_file_appearing(const QString& path, std::function<void()> act);
    on_file_appearing(const on_file_appearing&) = delete;
    on_file_appearing& operator=(const on_file_appearing&) = delete;
    on_file_appearing(on_file_appearing&&) = delete;
    on_file_appearing& operator=(on_file_appearing&&) = delete;
    ~on_file_appearing() = default;

    // False when the folder cannot be watched: act would never be called.
    [[nodiscard]] bool watching() const { return watching_; }
    // True once act has been called.
    [[nodiscard]] bool acted() const { return acted_; }

private:
    void look();

    QString path_;
    std::function<void()> act_;
    QFileSystemWatcher folder_;
    bool watching_ = false;
    bool acted_ = false;
};

} // namespace exe_packer::qt::testing
