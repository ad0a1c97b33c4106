#include "tool_process.h"

#include "standard_error_text.h"
#include "tool_lookup.h"

#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace exe_packer::qt {

run_result run_child(const std::vector<std::string>& cmd) {
    const std::string program = find_program(cmd.at(0));
    QStringList arguments;
    for (auto argument = cmd.begin() + 1; argument != cmd.end(); ++argument) {
        arguments.append(QString::fromStdString(*argument));
    }

    QProcess child;
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    // Standard output is skipped inside QProcess's own buffer, so nothing is copied or
    // allocated for it.
    const auto drop_standard_output = [&child] {
        child.setReadChannel(QProcess::StandardOutput);
        child.skip(child.bytesAvailable());
    };
    // Standard error goes from QProcess's buffer straight to the end of the text it makes up.
    std::string standard_error;
    const auto keep_standard_error = [&child, &standard_error] {
        child.setReadChannel(QProcess::StandardError);
        const qint64 waiting = child.bytesAvailable();
        if (waiting <= 0) {
            return;
        }
        const std::size_t kept = standard_error.size();
        standard_error.resize(kept + static_cast<std::size_t>(waiting));
        const qint64 read = child.read(standard_error.data() + kept, waiting);
        standard_error.resize(kept + static_cast<std::size_t>(std::max<qint64>(read, 0)));
    };
    QObject::connect(&child, &QProcess::readyReadStandardOutput, drop_standard_output);
    QObject::connect(&child, &QProcess::readyReadStandardError, keep_standard_error);

    QEventLoop loop;
    bool failed_to_start = false;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&child, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failed_to_start = true;
            loop.quit();
        }
    });

    child.start(QString::fromStdString(program), arguments);
    // A failure to start may be reported at once, before the loop could see it.
    if (!failed_to_start) {
        loop.exec();
    }
    if (failed_to_start) {
        throw std::runtime_error(child.errorString().toStdString());
    }
    drop_standard_output();
    keep_standard_error();

    return {child.exitStatus() == QProcess::NormalExit, child.exitCode(),
            standard_error_to_utf8(std::move(standard_error), locale_codeset())};
}

} // namespace exe_packer::qt
