// The start button through the real window: the fields as the contract table types them and
// the argument vector the tool receives, a report in the locale's encoding, a tool that cannot
// be started, a window that takes no input while the tool runs, and a close during a run. What the
// tool does and the box that follows are the fault table's (faults/fault_table_test.cpp).
#include "contract_cases.h"
#include "packaging/system_error.h"
#include "packing_window.h"
#include "packing_window_host.h"
#include "process_watch.h"
#include "stand_in.h"
#include "window/main_window.h"
#include "window/status_line.h"
#include "window_finder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <array>
#include <functional>
#include <langinfo.h>
#include <memory>
#include <optional>

using exe_packer::qt::main_window;
using exe_packer::qt::packing_window;
using namespace exe_packer::qt::testing;

Q_DECLARE_METATYPE(exe_packer::qt::testing::tool_place)

namespace {

// The encoding of the locale the test runs in, as the C library names it.
QByteArray locale_codeset() {
    return {::nl_langinfo(CODESET)};
}

bool chinese_locale() {
    return QLocale::system().language() == QLocale::Chinese;
}

class paint_counter final : public QObject {
public:
    int paints = 0;
    std::function<void()> on_paint;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (on_paint) {
                on_paint();
            }
        }
        return QObject::eventFilter(target, event);
    }
};

} // namespace

class packing_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFile::exists(stand_in::program())); }

    void init() {
        tool_.emplace();
        QVERIFY(tool_->valid());
        QVERIFY(tool_->place(tool_place::stand_in));
        tool_->record_arguments();
        root_ = std::make_unique<packing_window>();
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        widgets_ = find_widgets(*root_);
        EXE_PACKER_REQUIRE_WIDGETS(widgets_);
    }

    void cleanup() {
        root_.reset();
        tool_.reset();
    }

    // The contract table's first part: what is typed into the three fields, key by key, and
    // what the tool then receives, or the one warning that comes instead of a run.
    void fields_reach_the_tool_data() {
        QTest::addColumn<std::size_t>("row");
        const auto& rows = exe_packer::contract::field_cases();
        for (std::size_t row = 0; row < rows.size(); ++row) {
            QTest::newRow(std::string(rows[row].name).c_str()) << row;
        }
    }

    void fields_reach_the_tool() {
        QFETCH(std::size_t, row);
        const exe_packer::contract::field_case& expected =
            exe_packer::contract::field_cases().at(row);
        const QString py_file = QString::fromStdString(expected.fields.py_file);
        const QString icon_file = QString::fromStdString(expected.fields.icon_file);
        const QString output_dir = QString::fromStdString(expected.fields.output_dir);
        type_text(widgets_.entries[0], py_file);
        type_text(widgets_.entries[1], icon_file);
        type_text(widgets_.entries[2], output_dir);
        expect_fields(py_file, icon_file, output_dir);

        const auto boxes = press_start();

        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].parent, root_.get());
        QVERIFY(boxes[0].modal);
        if (expected.warning) {
            QCOMPARE(boxes[0].kind, kind_name(expected.warning->kind));
            QCOMPARE(boxes[0].title, QString::fromStdString(expected.warning->title));
            QCOMPARE(boxes[0].text, QString::fromStdString(expected.warning->message));
            QVERIFY(!tool_->ran());
        } else {
            QCOMPARE(boxes[0].kind, QStringLiteral("information"));
            QCOMPARE(boxes[0].title, QStringLiteral("成功"));
            QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
            QStringList received = tool_->recorded_arguments();
            QVERIFY(!received.isEmpty());
            // Found on the search path and started by its full path.
            QCOMPARE(QDir::cleanPath(received.takeFirst()), QDir::cleanPath(stand_in::program()));
            QStringList arguments;
            for (const std::string& argument : expected.arguments) {
                arguments.append(QString::fromStdString(argument));
            }
            QCOMPARE(received, arguments);
        }
        expect_fields(py_file, icon_file, output_dir);
    }

    // A report that is not UTF-8 as a whole is read in the locale's encoding. Each row holds in
    // its own locale only.
    void report_is_decoded_in_the_locale_encoding_data() {
        QTest::addColumn<QByteArray>("codeset");
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("shown");
        // An older Python in a Chinese locale writes the locale's encoding.
        const QString words = QStringLiteral("错误：找不到模块\n");
        QTest::newRow("GB18030") << QByteArray("GB18030")
                                 << QByteArray(QStringEncoder("GB18030").encode(words)) << words;
        QTest::newRow("not UTF-8 in an ASCII locale")
            << QByteArray("ANSI_X3.4-1968") << QByteArray("caf\xe9 ok\n")
            << QStringLiteral("caf\uFFFD ok\n");
    }

    void report_is_decoded_in_the_locale_encoding() {
        QFETCH(QByteArray, codeset);
        QFETCH(QByteArray, report);
        QFETCH(QString, shown);
        if (locale_codeset() != codeset) {
            QSKIP("a report in the encoding of another locale");
        }
        write_standard_error(report);
        tool_->set("STAND_IN_EXIT", "1");
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes[0].text, QStringLiteral("打包失败！\n") + shown);
    }

    void system_descriptions_are_utf8_in_any_locale() {
        // The C library's words for ENOENT, in the locale's language, but always as UTF-8.
        QCOMPARE(QString::fromStdString(exe_packer::system_description(ENOENT)),
                 chinese_locale() ? QStringLiteral("没有那个文件或目录")
                                  : QStringLiteral("No such file or directory"));
    }

    void tool_that_cannot_be_started_data() {
        QTest::addColumn<tool_place>("where");
        QTest::addColumn<int>("error");
        QTest::newRow("nothing of that name") << tool_place::missing << ENOENT;
        QTest::newRow("a file without execute permission") << tool_place::not_executable << EACCES;
        QTest::newRow("a directory") << tool_place::directory_only << EACCES;
        // Found and executable, but the system cannot run it: Qt's own description.
        QTest::newRow("a runnable file that is no program") << tool_place::not_a_program << ENOEXEC;
        QTest::newRow("unrunnable first, stand-in later: runs")
            << tool_place::not_executable_first << 0;
    }

    void tool_that_cannot_be_started() {
        QFETCH(tool_place, where);
        QFETCH(int, error);
        QVERIFY(tool_->place(where));

        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        if (error == 0) {
            QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
            QVERIFY(tool_->ran());
            return;
        }
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes[0].title, QStringLiteral("错误"));
        // The tool named, then the system's own words, in the user's language; only a tool
        // that is nowhere on the search path adds how to install it.
        const QString hint =
            where == tool_place::missing
                ? QStringLiteral(
                      "\n请先安装 PyInstaller（例如运行 pipx install "
                      "pyinstaller），并确认 pyinstaller 在 PATH 中，然后重新启动本程序。")
                : QString();
        QCOMPARE(boxes[0].text,
                 QStringLiteral("发生错误：\npyinstaller: ") + system_words(error) + hint);
        QVERIFY(!tool_->ran());
        expect_fields(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
    }

    void window_takes_no_input_while_the_tool_runs() {
        // The stand-in runs until the test has seen what it needs, and then the test kills it.
        // It writes no report: the box is the same whenever the kill comes.
        tool_->set("STAND_IN_SLEEP_MS", "120000");
        tool_->report_pids();
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        paint_counter painted;
        root_->installEventFilter(&painted);

        stand_in_pids pids;
        bool cursor_busy = false;
        int paints_at_probe = -1;
        bool repainted_while_running = false;
        // Once the stand-in has written its process ids it is running, and waiting.
        const on_file_appearing running(tool_->pid_path(), [&] {
            pids = tool_->pids();
            const QCursor* cursor = QGuiApplication::overrideCursor();
            cursor_busy = cursor != nullptr &&
                          (cursor->shape() == Qt::BusyCursor || cursor->shape() == Qt::WaitCursor);
            // A second press, typing, a key that would delete, a click into a field.
            QTest::mouseClick(widgets_.start, Qt::LeftButton);
            QTest::keyClicks(widgets_.entries[0], QStringLiteral("zzz"));
            QTest::keyClick(widgets_.entries[2], Qt::Key_Backspace);
            QTest::mouseClick(widgets_.entries[1], Qt::LeftButton);
            paints_at_probe = painted.paints;
            root_->update();
        });
        // The window's next paint, while the tool is still there, ends the tool.
        painted.on_paint = [&] {
            if (paints_at_probe < 0 || repainted_while_running) {
                return;
            }
            repainted_while_running = !ended_within(pids.tool, 0);
            ::kill(pids.tool, SIGKILL);
        };
        QVERIFY(running.watching());

        const auto boxes = press_start();
        QVERIFY(running.acted());
        QVERIFY(pids.tool != 0);
        // One run, one box: the second press was neither run nor replayed afterwards.
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        // The test killed the tool, and the box says so.
        QCOMPARE(boxes[0].text, QStringLiteral("打包失败！\n打包工具被信号 9（SIGKILL）终止。\n"));
        expect_fields(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        QVERIFY(root_->isVisible());
        QVERIFY(cursor_busy);
        QVERIFY(repainted_while_running);
        QApplication::processEvents();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // Input works again once the run is over.
        QTest::keyClicks(widgets_.entries[1], QStringLiteral("i.ico"));
        QCOMPARE(widgets_.entries[1]->text(), QStringLiteral("i.ico"));
    }

    void closing_the_window_during_a_run_ends_the_tool_and_the_program_data() {
        QTest::addColumn<QByteArray>("helper");
        QTest::newRow("helper in the tool's group") << QByteArray("1");
        // In a session and group of its own: only the reaper between the program and the tool
        // still finds it.
        QTest::newRow("helper that left with setsid") << QByteArray("leaves");
    }

    void closing_the_window_during_a_run_ends_the_tool_and_the_program() {
        QFETCH(QByteArray, helper);
        tool_->set("STAND_IN_GRANDCHILD", helper.constData());
        tool_->set("STAND_IN_SLEEP_MS", "120000");
        tool_->report_pids();
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        QSignalSpy last_window_closed(qApp, &QGuiApplication::lastWindowClosed);

        stand_in_pids pids;
        // Whatever a failing row leaves behind is ended afterwards.
        const auto leftovers = qScopeGuard([&pids] {
            kill_leftover(pids.helper);
            kill_leftover(pids.tool);
        });
        bool close_accepted = false;
        bool tool_gone_at_close = false;
        const on_file_appearing running(tool_->pid_path(), [&] {
            pids = tool_->pids();
            // The close button, as the window system hands it to the window.
            QCloseEvent close_request;
            QCoreApplication::sendEvent(root_->windowHandle(), &close_request);
            close_accepted = close_request.isAccepted();
            tool_gone_at_close = ended_within(pids.tool, 0);
        });
        QVERIFY(running.watching());

        // The press from inside the application's event loop, which ends when the program
        // would end. Should it not, the loop is ended with a failing code.
        std::vector<shown_box> boxes;
        QTimer::singleShot(0, root_.get(), [&] { boxes = press_start(); });
        QTimer upper_bound;
        upper_bound.setSingleShot(true);
        connect(&upper_bound, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        upper_bound.start(60'000);
        const int exit_code = QApplication::exec();

        QCOMPARE(exit_code, 0);
        QVERIFY(pids.tool != 0 && pids.helper != 0);
        // The run had ended when the window closed, at once.
        QVERIFY(close_accepted);
        QVERIFY(tool_gone_at_close);
        QVERIFY(boxes.empty());
        QVERIFY(!root_->isVisible());
        QCOMPARE(last_window_closed.count(), 1);
        QVERIFY(ended_within(pids.tool, 30'000));
        QVERIFY(ended_within(pids.helper, 30'000));
    }

    // Under the window: stopping the run ends the tool and its helper at once, and the flow
    // with it, without a box and with the window still open for its owner to close.
    void stopping_a_run_ends_the_flow_without_a_box() {
        tool_->set("STAND_IN_GRANDCHILD", "1");
        tool_->set("STAND_IN_SLEEP_MS", "120000");
        tool_->report_pids();
        QWidget root;
        exe_packer::qt::status_line status(&root, 200);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        exe_packer::qt::packing_window_host window(root, status);

        stand_in_pids pids;
        bool tool_gone_at_stop = false;
        std::vector<shown_box> boxes;
        const on_file_appearing running(tool_->pid_path(), [&] {
            pids = tool_->pids();
            window.stop_run();
            tool_gone_at_stop = ended_within(pids.tool, 0);
        });
        QVERIFY(running.watching());

        boxes = boxes_shown_by([&] { window.start_packing({"a.py", "", "out"}); });

        QVERIFY(running.acted());
        QVERIFY(tool_gone_at_stop);
        QVERIFY(boxes.empty());
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        QVERIFY(status.text().isEmpty());
        QVERIFY(root.isVisible());
        QVERIFY(ended_within(pids.tool, 30'000));
        QVERIFY(ended_within(pids.helper, 30'000));
        // Nothing of the run is left to come.
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

private:
    void fill(const QString& py_file, const QString& icon_file, const QString& output_dir) {
        widgets_.entries[0]->setText(py_file);
        widgets_.entries[1]->setText(icon_file);
        widgets_.entries[2]->setText(output_dir);
    }

    void expect_fields(const QString& py_file, const QString& icon_file,
                       const QString& output_dir) {
        QCOMPARE(widgets_.entries[0]->text(), py_file);
        QCOMPARE(widgets_.entries[1]->text(), icon_file);
        QCOMPARE(widgets_.entries[2]->text(), output_dir);
    }

    void write_standard_error(const QByteArray& bytes) {
        QVERIFY(tool_->write_standard_error(bytes));
    }

    std::vector<shown_box> press_start() {
        return boxes_shown_by([this] { QTest::mouseClick(widgets_.start, Qt::LeftButton); });
    }

    std::optional<stand_in> tool_;
    std::unique_ptr<main_window> root_;
    window_widgets widgets_;
};

int main(int argc, char** argv) {
    // No translation loaded here: the window loads Qt's for the boxes of a run.
    QApplication app(argc, argv);
    // The stand-in's helper outlives its parent when the test kills the stand-in.
    if (!adopt_orphans()) {
        return 1;
    }
    packing_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "packing_test.moc"
