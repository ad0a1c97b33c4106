// The packaging tool failing in every way we know of, through the real window and button:
// each case must end in exactly one fitting box over the window, the program must live on,
// and the three fields must hold what was typed.
#include "stand_in.h"
#include "window_finder.h"

#include <QTest>
#include <cerrno>
#include <system_error>

using exe_packer::qt::testing::field_texts;
using exe_packer::qt::testing::stand_in;
using exe_packer::qt::testing::tool_place;
using exe_packer::qt::testing::window_under_test;

Q_DECLARE_METATYPE(exe_packer::qt::testing::tool_place)

namespace {

// Bytes as written, NUL bytes included: the literal, by reference, keeps its length.
// NOLINTNEXTLINE(modernize-avoid-c-arrays)
template <std::size_t size> QByteArray bytes(const char (&text)[size]) {
    return QByteArray(text, static_cast<qsizetype>(size - 1));
}

QString text(const QByteArray& utf8) {
    return QString::fromUtf8(utf8);
}

// How the platform words a failed start, in the user's language (the suites run in UTF-8
// locales).
QString description(int error) {
    return QString::fromStdString(std::generic_category().message(error));
}

const QString failure = QStringLiteral("打包失败！\n");
// A tool that cannot be started is named before the system's description.
const QString failed_start = QStringLiteral("发生错误：\npyinstaller: ");

const field_texts typed{QStringLiteral("脚本 目录/hello 世界.py"), QStringLiteral("图标.ico"),
                        QStringLiteral("/tmp/输出 目录")};

} // namespace

class fault_table_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void each_fault_ends_in_its_box_data();
    void each_fault_ends_in_its_box();
};

void fault_table_test::each_fault_ends_in_its_box_data() {
    QTest::addColumn<tool_place>("where");
    QTest::addColumn<QByteArray>("standard_error");
    QTest::addColumn<QByteArrayList>("settings");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("ran");

    const QByteArray report = bytes("Traceback (most recent call last):\n  building...\n");

    QTest::newRow("tool missing from the search path")
        << tool_place::missing << QByteArray() << QByteArrayList{} << "error"
        << failed_start + description(ENOENT) << false;
    QTest::newRow("tool present but not executable")
        << tool_place::not_executable << QByteArray() << QByteArrayList{} << "error"
        << failed_start + description(EACCES) << false;
    QTest::newRow("only a directory named like the tool")
        << tool_place::directory_only << QByteArray() << QByteArrayList{} << "error"
        << failed_start + description(EACCES) << false;
    QTest::newRow("a directory named like the tool earlier on the search path")
        << tool_place::directory_first << report << QByteArrayList{} << "information"
        << QStringLiteral("打包成功！") << true;
    QTest::newRow("crash by access violation")
        << tool_place::stand_in << report << QByteArrayList{"STAND_IN_CRASH=segv"} << "error"
        << failure + text(report) << true;
    QTest::newRow("crash by abort")
        << tool_place::stand_in << report << QByteArrayList{"STAND_IN_CRASH=abort"} << "error"
        << failure + text(report) << true;
    QTest::newRow("crash with nothing on standard error")
        << tool_place::stand_in << QByteArray() << QByteArrayList{"STAND_IN_CRASH=segv"} << "error"
        << failure << true;
    QTest::newRow("killed outright")
        << tool_place::stand_in << report << QByteArrayList{"STAND_IN_CRASH=kill"} << "error"
        << failure + text(report) << true;
    QTest::newRow("nonzero exit with CR LF and lone CR line ends")
        << tool_place::stand_in << bytes("ERROR: one\r\nERROR: two\rthree\n")
        << QByteArrayList{"STAND_IN_EXIT=2"} << "error"
        << failure + QStringLiteral("ERROR: one\nERROR: two\nthree\n") << true;
    QTest::newRow("exit status 0 with warnings on standard error")
        << tool_place::stand_in << bytes("WARNING: lib not found\n") << QByteArrayList{}
        << "information" << QStringLiteral("打包成功！") << true;
    QTest::newRow("NUL bytes and invalid bytes on standard error")
        << tool_place::stand_in << bytes("before\0after \xff\xfe end\xe4\xb8\r\n\xe4\xb8\xad\0\n")
        << QByteArrayList{"STAND_IN_EXIT=1"} << "error"
        << failure + text(bytes("before\xef\xbf\xbd"
                                "after \xef\xbf\xbd\xef\xbf\xbd end\xef\xbf\xbd\n"
                                "\xe4\xb8\xad\xef\xbf\xbd\n"))
        << true;
    QTest::newRow("standard error closed early, then a failing exit")
        << tool_place::stand_in << bytes("written before closing\n")
        << QByteArrayList{"STAND_IN_CLOSE_STDERR=1", "STAND_IN_SLEEP_MS=300", "STAND_IN_EXIT=3"}
        << "error" << failure + QStringLiteral("written before closing\n") << true;
    QTest::newRow("standard error closed early, then a clean exit")
        << tool_place::stand_in << bytes("written before closing\n")
        << QByteArrayList{"STAND_IN_CLOSE_STDERR=1", "STAND_IN_SLEEP_MS=300"} << "information"
        << QStringLiteral("打包成功！") << true;
    QTest::newRow("standard output flooded, then a failing exit")
        << tool_place::stand_in << bytes("only this is shown\n")
        << QByteArrayList{"STAND_IN_STDOUT_BYTES=8388608", "STAND_IN_EXIT=1"} << "error"
        << failure + QStringLiteral("only this is shown\n") << true;
}

void fault_table_test::each_fault_ends_in_its_box() {
    QFETCH(tool_place, where);
    QFETCH(QByteArray, standard_error);
    QFETCH(QByteArrayList, settings);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(bool, ran);

    stand_in tool;
    QVERIFY(tool.valid());
    QVERIFY(tool.place(where));
    QVERIFY(tool.write_standard_error(standard_error));
    tool.record_arguments();
    for (const QByteArray& setting : settings) {
        const qsizetype equals = setting.indexOf('=');
        tool.set(setting.left(equals).constData(), setting.mid(equals + 1));
    }

    window_under_test window;
    QVERIFY(window.ready());
    window.type_fields(typed);
    QCOMPARE(window.fields(), typed);

    const auto boxes = window.press_start();

    QCOMPARE(boxes.size(), std::size_t{1});
    const auto& box = boxes.front();
    QCOMPARE(box.kind, kind);
    QCOMPARE(box.title,
             kind == QLatin1String("error") ? QStringLiteral("错误") : QStringLiteral("成功"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.parent, &window.root());
    QVERIFY(box.modal);
    QCOMPARE(tool.ran(), ran);

    // The program lives on, idle, with the fields as typed.
    QVERIFY(window.root().isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(window.fields(), typed);
}

QTEST_MAIN(fault_table_test)
#include "fault_table_test.moc"
