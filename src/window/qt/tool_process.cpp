#include "tool_process.h"

#include "standard_error_text.h"
#include "tool_lookup.h"

#include <QByteArray>
#include <QEventLoop>
#include <QProcess>
#include <QStringList>
#include <stdexcept>

namespace exe_packer::qt {

run_result run_child(const std::vector<std::string>& cmd) {
    const std::string program = find_program(cmd.at(0));
    QStringList arguments;
    for (auto argument = cmd.begin() + 1; argument != cmd.end(); ++argument) {
        arguments.append(QString::fromStdString(*argument));
    }

    QProcess child;
    child.setInputChannelMode(QProcess::ForwardedInputChannel);
    QByteArray standard_error;
    QObject::connect(&child, &QProcess::readyReadStandardOutput,
                     [&child] { child.readAllStandardOutput(); });
    QObject::connect(&child, &QProcess::readyReadStandardError,
                     [&] { standard_error.append(child.readAllStandardError()); });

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
    child.readAllStandardOutput();
    standard_error.append(child.readAllStandardError());

    return {child.exitStatus() == QProcess::NormalExit, child.exitCode(),
            standard_error_to_utf8(standard_error, locale_codeset())};
}

} // namespace exe_packer::qt
