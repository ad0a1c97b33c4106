// The start button through the real window: the checks, the argument vector the tool receives,
// the result boxes, and a window that takes no input while the tool runs.
#include "box_reader.h"
#include "stand_in.h"
#include "window/qt/main_window.h"
#include "window_finder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstring>
#include <memory>

using exe_packer::qt::main_window;
using namespace exe_packer::qt::testing;

namespace {

const QString stand_in_path = QStringLiteral(EXE_PACKER_STAND_IN_DIR "/pyinstaller");

QString description_of(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

class paint_counter final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(target, event);
    }
};

} // namespace

class packing_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFile::exists(stand_in_path)); }

    void init() {
        QVERIFY(work_.isValid());
        clear_stand_in_settings();
        put_stand_in_first();
        record_ = work_.filePath(QStringLiteral("record-%1").arg(++runs_));
        qputenv("STAND_IN_RECORD", QFile::encodeName(record_));
        root_ = std::make_unique<main_window>();
        root_->show();
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        widgets_ = find_widgets(*root_);
        EXE_PACKER_REQUIRE_WIDGETS(widgets_);
    }

    void cleanup() {
        root_.reset();
        clear_stand_in_settings();
        use_search_path(original_search_path());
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
        QVERIFY(!QFile::exists(record_));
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
        QStringList received = recorded_arguments(record_);
        QVERIFY(!received.isEmpty());
        // Found on the search path and started by its full path.
        QCOMPARE(QDir::cleanPath(received.takeFirst()), QDir::cleanPath(stand_in_path));
        QCOMPARE(received, expected);
        expect_fields(py_file, icon_file, output_dir);
    }

    void typed_text_reaches_the_tool_unchanged() {
        type_text(widgets_.entries[0], QStringLiteral(" 脚本.py "));
        QTest::keyClicks(widgets_.entries[2], QStringLiteral("out "));
        QCOMPARE(press_start().size(), std::size_t{1});
        const QStringList received = recorded_arguments(record_);
        QCOMPARE(received.mid(4),
                 (QStringList{QStringLiteral("out "), QStringLiteral(" 脚本.py ")}));
    }

    void success_ignores_standard_error_and_output() {
        write_standard_error("WARNING: lib not found\r\nWARNING: hidden import\n");
        qputenv("STAND_IN_STDOUT_BYTES", "8000000");
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("information"));
        QCOMPARE(boxes[0].title, QStringLiteral("成功"));
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        QVERIFY(!boxes[0].long_box);
        expect_fields(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
    }

    void failure_shows_the_whole_report_with_line_feeds() {
        QByteArray report;
        QString expected = QStringLiteral("打包失败！\n");
        for (int line = 1; line <= 300; ++line) {
            report += "INFO: 第 " + QByteArray::number(line) + " 行 <b>&amp;</b>\r\n";
            expected += QStringLiteral("INFO: 第 %1 行 <b>&amp;</b>\n").arg(line);
        }
        report += "old mac\rbad \xff byte\r\nERROR: Script file does not exist.";
        expected += QStringLiteral("old mac\nbad \uFFFD byte\nERROR: Script file does not exist.");
        write_standard_error(report);
        qputenv("STAND_IN_EXIT", "1");
        fill(QStringLiteral("a.py"), QStringLiteral("i.ico"), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes[0].title, QStringLiteral("错误"));
        QVERIFY(boxes[0].long_box);
        QCOMPARE(boxes[0].text, expected);
        expect_fields(QStringLiteral("a.py"), QStringLiteral("i.ico"), QStringLiteral("out"));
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
            qputenv("STAND_IN_CRASH", crash);
        }
        qputenv("STAND_IN_EXIT", exit_status);
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes[0].title, QStringLiteral("错误"));
        QCOMPARE(boxes[0].text, QStringLiteral("打包失败！\nboom\n"));
        QVERIFY(!boxes[0].long_box);
        expect_fields(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
    }

    void tool_that_cannot_be_started_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("stand_in_after");
        QTest::addColumn<int>("error");
        QTest::newRow("nothing of that name") << QString() << false << ENOENT;
        QTest::newRow("a file without execute permission")
            << QStringLiteral("file") << false << EACCES;
        QTest::newRow("a directory") << QStringLiteral("directory") << false << EACCES;
        // Found and executable, but the system cannot run it: Qt's own description.
        QTest::newRow("a runnable file that is no program")
            << QStringLiteral("garbage") << false << ENOEXEC;
        QTest::newRow("unrunnable first, stand-in later: runs")
            << QStringLiteral("file") << true << 0;
    }

    void tool_that_cannot_be_started() {
        QFETCH(QString, entry);
        QFETCH(bool, stand_in_after);
        QFETCH(int, error);
        const QString directory = work_.filePath(QStringLiteral("path-%1").arg(runs_));
        QVERIFY(QDir().mkpath(directory));
        const QString tool = directory + QStringLiteral("/pyinstaller");
        if (entry == QLatin1String("file")) {
            QFile file(tool);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\nexit 0\n");
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        } else if (entry == QLatin1String("garbage")) {
            QFile file(tool);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\x01\x02 not a program");
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (entry == QLatin1String("directory")) {
            QVERIFY(QDir().mkpath(tool));
        }
        QByteArray search_path = QFile::encodeName(directory);
        if (stand_in_after) {
            search_path += ':' + QByteArray(EXE_PACKER_STAND_IN_DIR);
        }
        use_search_path(search_path);

        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        const auto boxes = press_start();
        QCOMPARE(boxes.size(), std::size_t{1});
        if (error == 0) {
            QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
            QVERIFY(QFile::exists(record_));
            return;
        }
        QCOMPARE(boxes[0].kind, QStringLiteral("error"));
        QCOMPARE(boxes[0].title, QStringLiteral("错误"));
        if (error == ENOEXEC) {
            const QString prefix = QStringLiteral("发生错误：\n");
            QVERIFY2(boxes[0].text.startsWith(prefix) && boxes[0].text.size() > prefix.size(),
                     qPrintable(boxes[0].text));
        } else {
            QCOMPARE(boxes[0].text, QStringLiteral("发生错误：\n") + description_of(error));
        }
        QVERIFY(!QFile::exists(record_));
        expect_fields(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
    }

    void window_takes_no_input_while_the_tool_runs() {
        qputenv("STAND_IN_SLEEP_MS", "1500");
        fill(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        paint_counter painted;
        root_->installEventFilter(&painted);

        bool probed = false;
        bool cursor_busy = false;
        bool closed_by_close = true;
        bool closed_by_window = true;
        int paints_at_probe = -1;
        int paints_later = -1;
        bool still_running_later = false;
        // Once the child has recorded its arguments it is running, and sleeping.
        QTimer wait_for_child;
        wait_for_child.setInterval(10);
        connect(&wait_for_child, &QTimer::timeout, root_.get(), [&] {
            if (probed || !QFile::exists(record_)) {
                return;
            }
            probed = true;
            wait_for_child.stop();
            const QCursor* cursor = QGuiApplication::overrideCursor();
            cursor_busy = cursor != nullptr &&
                          (cursor->shape() == Qt::BusyCursor || cursor->shape() == Qt::WaitCursor);
            // A second press, typing, and both kinds of close request.
            QTest::mouseClick(widgets_.start, Qt::LeftButton);
            QTest::keyClicks(widgets_.entries[0], QStringLiteral("zzz"));
            QTest::keyClick(widgets_.entries[2], Qt::Key_Backspace);
            closed_by_close = root_->close();
            QCloseEvent close_request;
            QCoreApplication::sendEvent(root_->windowHandle(), &close_request);
            closed_by_window = close_request.isAccepted();
            paints_at_probe = painted.paints;
            root_->update();
            QTimer::singleShot(200, root_.get(), [&] {
                paints_later = painted.paints;
                still_running_later = QGuiApplication::overrideCursor() != nullptr;
            });
        });
        wait_for_child.start();

        const auto boxes = press_start();
        QVERIFY(probed);
        // One run, one box: the second press was neither run nor replayed afterwards.
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        expect_fields(QStringLiteral("a.py"), QString(), QStringLiteral("out"));
        QVERIFY(!closed_by_close);
        QVERIFY(!closed_by_window);
        QVERIFY(root_->isVisible());
        QVERIFY(cursor_busy);
        // The window repainted while the tool was still running.
        QVERIFY(still_running_later);
        QVERIFY2(paints_later > paints_at_probe,
                 qPrintable(QStringLiteral("%1 -> %2").arg(paints_at_probe).arg(paints_later)));
        QApplication::processEvents();
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);

        // Input works again once the run is over.
        QTest::keyClicks(widgets_.entries[1], QStringLiteral("i.ico"));
        QCOMPARE(widgets_.entries[1]->text(), QStringLiteral("i.ico"));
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
        const QString path = work_.filePath(QStringLiteral("stderr-%1").arg(runs_));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        qputenv("STAND_IN_STDERR", QFile::encodeName(path));
    }

    std::vector<shown_box> press_start() {
        return boxes_shown_by([this] { QTest::mouseClick(widgets_.start, Qt::LeftButton); });
    }

    QTemporaryDir work_;
    int runs_ = 0;
    QString record_;
    std::unique_ptr<main_window> root_;
    window_widgets widgets_;
};

QTEST_MAIN(packing_test)

#include "packing_test.moc"
