// The start button through the real window: the checks, the argument vector the tool receives,
// the result boxes, and a window that takes no input while the tool runs.
#include "platform/toolkit_translations.h"
#include "process_watch.h"
#include "stand_in.h"
#include "window/main_window.h"
#include "window_finder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <functional>
#include <langinfo.h>
#include <memory>
#include <optional>

using exe_packer::qt::main_window;
using namespace exe_packer::qt::testing;

Q_DECLARE_METATYPE(exe_packer::qt::testing::tool_place)

namespace {

// The encoding of the locale the test runs in, as the C library names it.
QByteArray locale_codeset() {
    return {::nl_langinfo(CODESET)};
}

// The system's description of an error, as the C library words it in the test's locale.
QString description_of(int error) {
    QStringDecoder decoder(locale_codeset().constData());
    return decoder.isValid() ? decoder.decode(QByteArray(std::strerror(error)))
                             : QString::fromUtf8(std::strerror(error));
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
        root_ = std::make_unique<main_window>();
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        widgets_ = find_widgets(*root_);
        EXE_PACKER_REQUIRE_WIDGETS(widgets_);
    }

    void cleanup() {
        root_.reset();
        tool_.reset();
    }

    void missing_fields_warn_and_start_nothing_data() {
        QTest::addColumn<QString>("py_file");
        QTest::addColumn<QString>("output_dir");
        QTest::addColumn<QString>("warning");
        const QString no_script = QStringLiteral("请选择一个 .py 文件。");
        const QString no_output = QStringLiteral("请选择导出目录。");
        QTest::newRow("all empty: the script comes first") << QString() << QString() << no_script;
        QTest::newRow("script empty") << QString() << QStringLiteral("/out") << no_script;
        QTest::newRow("output empty") << QStringLiteral("a.py") << QString() << no_output;
    }

    void missing_fields_warn_and_start_nothing() {
        QFETCH(QString, py_file);
        QFETCH(QString, output_dir);
        QFETCH(QString, warning);
        fill(py_file, QStringLiteral("icon.ico"), output_dir);
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("warning"));
        QCOMPARE(boxes[0].title, QStringLiteral("警告"));
        QCOMPARE(boxes[0].text, warning);
        QCOMPARE(boxes[0].parent, root_.get());
        QVERIFY(boxes[0].modal);
        QVERIFY(!tool_->ran());
        expect_fields(py_file, QStringLiteral("icon.ico"), output_dir);
    }

    void tool_receives_each_field_as_one_argument_data() {
        QTest::addColumn<QString>("py_file");
        QTest::addColumn<QString>("icon_file");
        QTest::addColumn<QString>("output_dir");
        QTest::addColumn<QStringList>("expected");
        const QStringList options{QStringLiteral("--onefile"), QStringLiteral("--noconsole"),
                                  QStringLiteral("--distpath")};
        QTest::newRow("no icon, spaces")
            << QStringLiteral("/tmp/my app/main.py") << QString() << QStringLiteral("/tmp/out dir")
            << options + QStringList{QStringLiteral("/tmp/out dir"),
                                     QStringLiteral("/tmp/my app/main.py")};
        QTest::newRow("icon, quotes and shell characters")
            << QStringLiteral("it's \"q\" $HOME *.py") << QStringLiteral("a \\\"b\\\".ico")
            << QStringLiteral("o'ut;`x`")
            << options + QStringList{QStringLiteral("o'ut;`x`"),
                                     QStringLiteral("it's \"q\" $HOME *.py"),
                                     QStringLiteral("--icon"), QStringLiteral("a \\\"b\\\".ico")};
        QTest::newRow("Chinese") << QStringLiteral("/数据/脚本.py")
                                 << QStringLiteral("/数据/图标.png") << QStringLiteral("/数据/导出")
                                 << options + QStringList{QStringLiteral("/数据/导出"),
                                                          QStringLiteral("/数据/脚本.py"),
                                                          QStringLiteral("--icon"),
                                                          QStringLiteral("/数据/图标.png")};
        QTest::newRow("leading dash becomes a relative path")
            << QStringLiteral("-x") << QStringLiteral("-i.ico") << QStringLiteral("--out")
            << options + QStringList{QStringLiteral("./--out"), QStringLiteral("./-x"),
                                     QStringLiteral("--icon"), QStringLiteral("./-i.ico")};
        QTest::newRow("only spaces are kept")
            << QStringLiteral("   ") << QStringLiteral(" ") << QStringLiteral("  ")
            << options + QStringList{QStringLiteral("  "), QStringLiteral("   "),
                                     QStringLiteral("--icon"), QStringLiteral(" ")};
    }

    void tool_receives_each_field_as_one_argument() {
        QFETCH(QString, py_file);
        QFETCH(QString, icon_file);
        QFETCH(QString, output_dir);
        QFETCH(QStringList, expected);
        fill(py_file, icon_file, output_dir);
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        QStringList received = tool_->recorded_arguments();
        QVERIFY(!received.isEmpty());
        // Found on the search path and started by its full path.
        QCOMPARE(QDir::cleanPath(received.takeFirst()), QDir::cleanPath(stand_in::program()));
        QCOMPARE(received, expected);
        expect_fields(py_file, icon_file, output_dir);
    }

    void typed_text_reaches_the_tool_unchanged() {
        type_text(widgets_.entries[0], QStringLiteral(" 脚本.py "));
        QTest::keyClicks(widgets_.entries[2], QStringLiteral("out "));
        QCOMPARE(press_start().size(), std::size_t{1});
        const QStringList received = tool_->recorded_arguments();
        QCOMPARE(received.mid(4),
                 (QStringList{QStringLiteral("out "), QStringLiteral(" 脚本.py ")}));
    }

    void success_ignores_standard_error_and_output() {
        write_standard_error("WARNING: lib not found\r\nWARNING: hidden import\n");
        tool_->set("STAND_IN_STDOUT_BYTES", "8000000");
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("information"));
        QCOMPARE(boxes[0].title, QStringLiteral("成功"));
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        QVERIFY(!boxes[0].scrolling);
        expect_fields(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
    }

    void failure_shows_the_whole_report_with_line_feeds() {
        QByteArray report;
        QString expected = QStringLiteral("打包失败！\n");
        for (int line = 1; line <= 300; ++line) {
            report += "INFO: 第 " + QByteArray::number(line) + " 行 <b>&amp;</b>\r\n";
            expected += QStringLiteral("INFO: 第 %1 行 <b>&amp;</b>\n").arg(line);
        }
        report += "old mac\r";
        expected += QStringLiteral("old mac\n");
        // A byte that is no UTF-8 makes the report one in the locale's encoding; in a UTF-8
        // locale, it alone is undecodable.
        if (locale_codeset() == "UTF-8") {
            report += "bad \xff byte\r\n";
            expected += QStringLiteral("bad \uFFFD byte\n");
        }
        report += "ERROR: Script file does not exist.";
        expected += QStringLiteral("ERROR: Script file does not exist.");
        write_standard_error(report);
        tool_->set("STAND_IN_EXIT", "1");
        fill(QStringLiteral("a.py"), QStringLiteral("i.ico"), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes[0].title, QStringLiteral("错误"));
        QVERIFY(boxes[0].scrolling);
        QCOMPARE(boxes[0].text, expected);
        expect_fields(QStringLiteral("a.py"), QStringLiteral("i.ico"), QStringLiteral("out"));
    }

    void report_is_decoded_as_the_tool_wrote_it_data() {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QString>("shown");
        const QString words = QStringLiteral("错误：找不到模块\n");
        // A Python in a C locale, or from 3.15 on in any, writes UTF-8.
        QTest::newRow("UTF-8") << words.toUtf8() << words;
        const QByteArray codeset = locale_codeset();
        if (codeset == "GB18030") {
            // An older Python in a Chinese locale writes the locale's encoding.
            QTest::newRow("GB18030")
                << QByteArray(QStringEncoder("GB18030").encode(words)) << words;
        }
        if (codeset == "ANSI_X3.4-1968") {
            QTest::newRow("not UTF-8 in an ASCII locale")
                << QByteArray("caf\xe9 ok\n") << QStringLiteral("caf\uFFFD ok\n");
        }
    }

    void report_is_decoded_as_the_tool_wrote_it() {
        QFETCH(QByteArray, report);
        QFETCH(QString, shown);
        write_standard_error(report);
        tool_->set("STAND_IN_EXIT", "1");
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes[0].text, QStringLiteral("打包失败！\n") + shown);
    }

    void failed_run_data() {
        QTest::addColumn<QByteArray>("crash");
        QTest::addColumn<QByteArray>("exit_status");
        QTest::newRow("status 2") << QByteArray() << QByteArray("2");
        QTest::newRow("status -1") << QByteArray() << QByteArray("-1");
        QTest::newRow("access violation") << QByteArray("segv") << QByteArray("0");
        QTest::newRow("abort") << QByteArray("abort") << QByteArray("0");
    }

    void failed_run() {
        QFETCH(QByteArray, crash);
        QFETCH(QByteArray, exit_status);
        write_standard_error("boom\n");
        if (!crash.isEmpty()) {
            tool_->set("STAND_IN_CRASH", crash);
        }
        tool_->set("STAND_IN_EXIT", exit_status);
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes[0].title, QStringLiteral("错误"));
        QCOMPARE(boxes[0].text, QStringLiteral("打包失败！\nboom\n"));
        QVERIFY(!boxes[0].scrolling);
        expect_fields(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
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
        // The tool named, then the system's own words, in the user's language.
        QCOMPARE(boxes[0].text,
                 QStringLiteral("发生错误：\npyinstaller: ") + description_of(error));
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
        QCOMPARE(boxes[0].text, QStringLiteral("打包失败！\n"));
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

    void closing_the_window_during_a_run_ends_the_tool_and_the_program() {
        tool_->set("STAND_IN_GRANDCHILD", "1");
        tool_->set("STAND_IN_SLEEP_MS", "120000");
        tool_->report_pids();
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        QSignalSpy last_window_closed(qApp, &QGuiApplication::lastWindowClosed);

        stand_in_pids pids;
        bool close_accepted = true;
        const on_file_appearing running(tool_->pid_path(), [&] {
            pids = tool_->pids();
            // The close button, as the window system hands it to the window.
            QCloseEvent close_request;
            QCoreApplication::sendEvent(root_->windowHandle(), &close_request);
            close_accepted = close_request.isAccepted();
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
        // The window waited for the run to end before it closed.
        QVERIFY(!close_accepted);
        QVERIFY(boxes.empty());
        QVERIFY(!root_->isVisible());
        QCOMPARE(last_window_closed.count(), 1);
        QVERIFY(ended_within(pids.tool, 30'000));
        QVERIFY(ended_within(pids.helper, 30'000));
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
    QApplication app(argc, argv);
    const auto translations = exe_packer::qt::load_toolkit_translations();
    // The stand-in's helper outlives its parent when the test kills the stand-in.
    if (!adopt_orphans()) {
        return 1;
    }
    packing_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "packing_test.moc"
