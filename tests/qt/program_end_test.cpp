// The end of a run that the program itself does not reach: its window closed by the window
// manager, or the program killed. The built program runs as a child of the test on the virtual
// X server, driven with xdotool as a user drives it, with the stand-in tool first on its search
// path; the stand-in starts a helper of its own and both wait for two minutes.
#include "process_watch.h"
#include "stand_in.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

using namespace exe_packer::qt::testing;

namespace {

const QString program_path = QStringLiteral(EXE_PACKER_PROGRAM);
const QString window_title = QStringLiteral("Python 转 EXE 打包器");

// Upper bounds for what should take a moment; a test fails when one is reached.
constexpr int start_limit_ms = 60'000;
constexpr int end_limit_ms = 30'000;

// Runs xdotool with the arguments; false when it failed or did not finish within the limit.
// What it printed goes to output.
bool xdotool(const QStringList& arguments, QString* output = nullptr) {
    QProcess run;
    run.start(QStringLiteral("xdotool"), arguments);
    if (!run.waitForFinished(start_limit_ms) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        qWarning("xdotool %s: %s", qPrintable(arguments.join(QLatin1Char(' '))),
                 run.readAllStandardError().constData());
        return false;
    }
    if (output != nullptr) {
        *output = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    }
    return true;
}

struct connection_closer {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
// xcb hands its replies over as malloc'd memory, to be given back with free().
struct reply_freer {
    void operator()(void* reply) const {
        std::free(reply); // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    }
};

xcb_atom_t atom(xcb_connection_t& connection, const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
    const std::unique_ptr<xcb_intern_atom_reply_t, reply_freer> reply(xcb_intern_atom_reply(
        &connection,
        xcb_intern_atom(&connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
}

// What a window manager sends when the user presses a window's close button: the client
// message WM_PROTOCOLS with WM_DELETE_WINDOW.
bool send_close_button(std::uint32_t window) {
    const std::unique_ptr<xcb_connection_t, connection_closer> connection(
        xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get()) != 0) {
        return false;
    }
    const xcb_atom_t protocols = atom(*connection, "WM_PROTOCOLS");
    const xcb_atom_t delete_window = atom(*connection, "WM_DELETE_WINDOW");
    if (protocols == XCB_ATOM_NONE || delete_window == XCB_ATOM_NONE) {
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = delete_window;
    message.data.data32[1] = XCB_CURRENT_TIME;
    const xcb_void_cookie_t sent =
        xcb_send_event_checked(connection.get(), 0, window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&message));
    const std::unique_ptr<xcb_generic_error_t, reply_freer> error(
        xcb_request_check(connection.get(), sent));
    return error == nullptr;
}

// The process group of a process, from /proc; 0 when it is gone.
pid_t group_of(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // "pid (name) state ppid pgrp ...", the name in parentheses possibly holding spaces.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 2 ? static_cast<pid_t>(fields[2].toLong()) : 0;
}

} // namespace

class program_end_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QFile::exists(program_path), qPrintable(program_path));
        QVERIFY(QFile::exists(stand_in::program()));
        QVERIFY2(!qgetenv("DISPLAY").isEmpty(), "no X display");
        QVERIFY(work_.isValid());
    }

    void init() {
        // The program inherits the stand-in's settings from this process's environment.
        tool_.emplace();
        QVERIFY(tool_->valid());
        QVERIFY(tool_->place(tool_place::stand_in));
        // The rows of a test differ only in the helper, which the program passes on at its start.
        helper_leaves_ = QByteArray(QTest::currentDataTag()) == helper_that_leaves;
        tool_->set("STAND_IN_GRANDCHILD", helper_leaves_ ? "leaves" : "1");
        tool_->set("STAND_IN_SLEEP_MS", "120000");
        tool_->report_pids();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_.setProcessEnvironment(environment);
        program_.setWorkingDirectory(work_.path());
        program_.start(program_path, {});
        QVERIFY2(program_.waitForStarted(start_limit_ms), qPrintable(program_.errorString()));
    }

    void cleanup() {
        // Whatever a failed test left running.
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(end_limit_ms);
        }
        kill_leftover(pids_.tool);
        kill_leftover(pids_.helper);
        kill_leftover(group_);
        pids_ = {};
        group_ = 0;
        tool_.reset();
    }

    void closing_the_window_during_a_run_ends_the_tool_and_the_program_data() { helper_rows(); }
    void closing_the_window_during_a_run_ends_the_tool_and_the_program() {
        const QString window = start_a_run();
        QVERIFY(!window.isEmpty());
        QVERIFY(send_close_button(window.toUInt()));

        // The program ends by itself, with status 0: no box was left waiting for a click.
        QVERIFY2(program_.waitForFinished(end_limit_ms), "the program did not end");
        QCOMPARE(program_.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program_.exitCode(), 0);
        QVERIFY(ended_within(pids_.tool, end_limit_ms));
        QVERIFY(ended_within(pids_.helper, end_limit_ms));
        QVERIFY(ended_within(group_, end_limit_ms));
    }

    void killing_the_program_during_a_run_ends_the_tool_and_its_helpers_data() { helper_rows(); }
    void killing_the_program_during_a_run_ends_the_tool_and_its_helpers() {
        QVERIFY(!start_a_run().isEmpty());
        QVERIFY(::kill(static_cast<pid_t>(program_.processId()), SIGKILL) == 0);
        QVERIFY(program_.waitForFinished(end_limit_ms));
        QCOMPARE(program_.exitStatus(), QProcess::CrashExit);

        QVERIFY(ended_within(pids_.tool, end_limit_ms));
        QVERIFY(ended_within(pids_.helper, end_limit_ms));
        QVERIFY(ended_within(group_, end_limit_ms));
    }

private:
    // A helper in the tool's group, and one that left it with setsid: a session and group of
    // its own.
    static constexpr const char* helper_that_leaves = "helper that left with setsid";
    static void helper_rows() {
        QTest::addColumn<bool>("unused");
        QTest::newRow("helper in the tool's group") << false;
        QTest::newRow(helper_that_leaves) << true;
    }

    // Fills the two required fields and presses the start button with the keyboard, then
    // waits until the stand-in and its helper run. Returns the window's id, empty on failure.
    QString start_a_run() {
        QString found;
        const bool searched =
            xdotool({QStringLiteral("search"), QStringLiteral("--sync"),
                     QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                     QString::number(program_.processId()), QStringLiteral("--name"), window_title},
                    &found);
        QString window = found.section(QLatin1Char('\n'), 0, 0);
        if (!searched || window.isEmpty()) {
            qWarning("no window of the program appeared");
            return {};
        }
        // The first field has the focus when the window is shown; Tab goes through the row's
        // browse button to the next field, and from the last field to the start button. Each
        // "type" takes the rest of its command line, so each is a command of its own.
        const QString key = QStringLiteral("key");
        const QString tab = QStringLiteral("Tab");
        const QString type = QStringLiteral("type");
        const bool typed =
            xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}) &&
            xdotool({type, QStringLiteral("a.py")}) && xdotool({key, tab, tab, tab, tab}) &&
            xdotool({type, QStringLiteral("out")}) &&
            xdotool({key, tab, tab, QStringLiteral("space")});
        if (!typed) {
            qWarning("xdotool could not type into the window");
            return {};
        }
        if (!QTest::qWaitFor([this] { return (pids_ = tool_->pids()).helper != 0; },
                             start_limit_ms)) {
            qWarning("the stand-in did not start");
            return {};
        }
        // The tool and its helper in a group of their own, not in the program's; the helper
        // that left, in its own.
        group_ = group_of(pids_.tool);
        const pid_t program_group = group_of(static_cast<pid_t>(program_.processId()));
        const pid_t helper_group = helper_leaves_ ? pids_.helper : group_;
        if (group_ == 0 || group_ == program_group || group_of(pids_.helper) != helper_group) {
            qWarning("the tool runs in group %d, its helper in %d, the program in %d",
                     static_cast<int>(group_), static_cast<int>(group_of(pids_.helper)),
                     static_cast<int>(program_group));
            return {};
        }
        return window;
    }

    QTemporaryDir work_;
    std::optional<stand_in> tool_;
    QProcess program_;
    stand_in_pids pids_;
    pid_t group_ = 0;
    bool helper_leaves_ = false;
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The tool and its helper become orphans when the program is killed; they are reaped here.
    if (!adopt_orphans()) {
        return 1;
    }
    program_end_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "program_end_test.moc"
