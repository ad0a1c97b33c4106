#include "child_run/child_run.h"

#include "child_run/child_start.h"
#include "child_run/process_tree.h"
#include "packaging/system_error.h"
#include "packaging/tool_lookup.h"
#include "platform/locale_decoding.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace exe_packer::qt {

namespace {

// QProcess words a failure of its own to start a child (no fork, no pipe) as "<call>: <the
// system's description>". The box names the tool before the description, so the call is left
// out.
std::string start_failure_description(const QString& error_string) {
    const qsizetype separator = error_string.indexOf(QStringLiteral(": "));
    const QString description =
        separator > 0 && !error_string.left(separator).contains(QLatin1Char(' '))
            ? error_string.mid(separator + 2)
            : error_string;
    return description.toStdString();
}

} // namespace

child_run::child_run(const std::vector<std::string>& cmd,
                     std::function<void(std::string_view)> standard_error_read,
                     std::function<void(run_result)> ended)
    : standard_error_read_(std::move(standard_error_read)), ended_(std::move(ended)) {
    const std::string program = find_tool(cmd.at(0));
    QStringList arguments;
    for (auto argument = cmd.begin() + 1; argument != cmd.end(); ++argument) {
        arguments.append(QString::fromStdString(*argument));
    }

    // QProcess forks and sets up the pipes; the modifier, called in the child during start()
    // below, joins the process group, makes the child the subreaper of what it will start
    // (process_tree.h) and runs the same program with the same arguments itself, so that a
    // failed exec comes back as its errno (child_start.h). QProcess's child shares this
    // program's memory until that exec, so it starts no process of its own.
    child_start start(program, cmd);
    child_.setInputChannelMode(QProcess::ForwardedInputChannel);
    child_.setChildProcessModifier([this, &start] {
        if (const int error = group_.join_from_child(); error != 0) {
            start.fail_in_child(error);
        }
        if (const int error = adopt_descendants(); error != 0) {
            start.fail_in_child(error);
        }
        start.exec_in_child();
    });
    QObject::connect(&child_, &QProcess::readyReadStandardOutput,
                     [this] { drop_standard_output(); });
    QObject::connect(&child_, &QProcess::readyReadStandardError, [this] { keep_standard_error(); });

    child_.start(QString::fromStdString(program), arguments);
    // The fork is behind us: the modifier, which refers to this constructor's start, is not
    // kept for a later one.
    child_.setChildProcessModifier({});
    // Whether the system ran the program is known once the child has called exec, a moment
    // after the fork; the tool's own work has not begun by then.
    if (!child_.waitForStarted(-1)) {
        // No child at all: QProcess's own words.
        throw tool_start_failure(start_failure_description(child_.errorString()));
    }
    if (const int error = start.failure(); error != 0) {
        child_.waitForFinished(-1); // it has ended already
        throw start_failure(error, program);
    }
    // Only a tool that runs ends in ended.
    QObject::connect(&child_, &QProcess::finished, [this] { finished(); });
}

child_run::~child_run() {
    // QProcess kills and reaps a tool that still runs, and tells nobody now.
    QObject::disconnect(&child_, nullptr, nullptr, nullptr);
    stop();
}

void child_run::finished() {
    drop_standard_output();
    keep_standard_error();
    // For a tool that a signal ended, QProcess keeps the signal's number as the exit code: the
    // si_status of the wait (CLD_KILLED, CLD_DUMPED).
    ended_({child_.exitStatus() == QProcess::NormalExit, child_.exitCode(),
            standard_error_to_utf8(std::move(standard_error_), locale_codeset())});
}

void child_run::stop() const {
    group_.kill_all();
}

// Standard output is skipped inside QProcess's own buffer, so nothing is copied or allocated
// for it.
void child_run::drop_standard_output() {
    child_.setReadChannel(QProcess::StandardOutput);
    child_.skip(child_.bytesAvailable());
}

// Standard error goes from QProcess's buffer straight to the end of the text it makes up.
void child_run::keep_standard_error() {
    child_.setReadChannel(QProcess::StandardError);
    const qint64 waiting = child_.bytesAvailable();
    if (waiting <= 0) {
        return;
    }
    const std::size_t kept = standard_error_.size();
    standard_error_.resize(kept + static_cast<std::size_t>(waiting));
    const qint64 read = child_.read(standard_error_.data() + kept, waiting);
    standard_error_.resize(kept + static_cast<std::size_t>(std::max<qint64>(read, 0)));
    if (standard_error_read_ && standard_error_.size() > kept) {
        standard_error_read_(std::string_view(standard_error_).substr(kept));
    }
}

} // namespace exe_packer::qt
