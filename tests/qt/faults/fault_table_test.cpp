// The packaging tool failing in every way we know of, through the real window and button:
// each case must end in exactly one fitting box over the window, the program must live on,
// and the three fields must hold what was typed. The rows are the contract table's second part
// (what the tool does, and the box that follows), then the ways this system has of not
// starting the tool at all.
#include "contract_cases.h"
#include "stand_in.h"
#include "window_finder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <cerrno>
#include <langinfo.h>
#include <string>

using exe_packer::contract::holds_on;
using exe_packer::contract::tool_case;
using exe_packer::qt::testing::field_texts;
using exe_packer::qt::testing::kind_name;
using exe_packer::qt::testing::shown_box;
using exe_packer::qt::testing::stand_in;
using exe_packer::qt::testing::system_words;
using exe_packer::qt::testing::tool_place;
using exe_packer::qt::testing::window_under_test;

Q_DECLARE_METATYPE(exe_packer::qt::testing::tool_place)

namespace {

QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

bool utf8_locale() {
    return QByteArray(::nl_langinfo(CODESET)) == "UTF-8";
}

const field_texts& typed() {
    static const field_texts fields = [] {
        const exe_packer::packing_fields& row_fields = exe_packer::contract::tool_case_fields();
        return field_texts{text(row_fields.py_file), text(row_fields.icon_file),
                           text(row_fields.output_dir)};
    }();
    return fields;
}

// A tool that cannot be started is named before the system's description.
const QString failed_start = QStringLiteral("发生错误：\npyinstaller: ");
// What a box adds when the tool is not on the search path at all.
const QString install_hint = QStringLiteral(
    "\n请先安装 PyInstaller（例如运行 pipx install pyinstaller），并确认 pyinstaller 在 "
    "PATH 中，然后重新启动本程序。");

} // namespace

class fault_table_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void each_tool_behaviour_ends_in_its_box_data();
    void each_tool_behaviour_ends_in_its_box();
    void each_failed_start_ends_in_its_box_data();
    void each_failed_start_ends_in_its_box();

private:
    // Presses the start button with the fields typed, and checks what every row asks: one
    // modal box over the window, of the kind, title and text given; the program idle
    // afterwards with the fields as typed. The box goes to shown.
    static void press_start_for_one_box(const QString& kind, const QString& title,
                                        const QString& message, shown_box& shown);
};

void fault_table_test::each_tool_behaviour_ends_in_its_box_data() {
    QTest::addColumn<std::size_t>("row");
    const auto& rows = exe_packer::contract::tool_cases();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        QTest::newRow(std::string(rows[row].name).c_str()) << row;
    }
}

void fault_table_test::each_tool_behaviour_ends_in_its_box() {
    QFETCH(std::size_t, row);
    const tool_case& expected = exe_packer::contract::tool_cases().at(row);
    if (expected.where == holds_on::utf8_system && !utf8_locale()) {
        QSKIP("a report that is no UTF-8 is read in the locale's encoding, which is not UTF-8");
    }

    stand_in tool;
    QVERIFY(tool.valid());
    QVERIFY(tool.place(tool_place::stand_in));
    QVERIFY(tool.behave_as(expected.tool));
    tool.record_arguments();

    shown_box box;
    press_start_for_one_box(kind_name(expected.expected.kind), text(expected.expected.title),
                            text(expected.expected.message), box);
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(box.scrolling, expected.scrolls);
    QVERIFY(tool.ran());
}

void fault_table_test::each_failed_start_ends_in_its_box_data() {
    QTest::addColumn<tool_place>("where");
    QTest::addColumn<int>("error"); // 0: the tool runs after all
    QTest::newRow("tool missing from the search path") << tool_place::missing << ENOENT;
    QTest::newRow("tool present but not executable") << tool_place::not_executable << EACCES;
    QTest::newRow("only a directory named like the tool") << tool_place::directory_only << EACCES;
    QTest::newRow("a directory named like the tool earlier on the search path")
        << tool_place::directory_first << 0;
}

void fault_table_test::each_failed_start_ends_in_its_box() {
    QFETCH(tool_place, where);
    QFETCH(int, error);

    stand_in tool;
    QVERIFY(tool.valid());
    QVERIFY(tool.place(where));
    QVERIFY(tool.write_standard_error("Traceback (most recent call last):\n  building...\n"));
    tool.record_arguments();

    shown_box box;
    if (error == 0) {
        press_start_for_one_box(QStringLiteral("information"), QStringLiteral("成功"),
                                QStringLiteral("打包成功！"), box);
    } else {
        press_start_for_one_box(QStringLiteral("error"), QStringLiteral("错误"),
                                failed_start + system_words(error) +
                                    (where == tool_place::missing ? install_hint : QString()),
                                box);
    }
    if (QTest::currentTestFailed()) {
        return;
    }
    QCOMPARE(tool.ran(), error == 0);
}

void fault_table_test::press_start_for_one_box(const QString& kind, const QString& title,
                                               const QString& message, shown_box& shown) {
    window_under_test window;
    QVERIFY(window.ready());
    window.type_fields(typed());
    QCOMPARE(window.fields(), typed());

    // Ctrl+C copies the box as it shows it (the copy form of boxes_test.cpp): title, then
    // message, each between rules of dashes.
    QString copied;
    const auto boxes = window.press_start([&copied](QWidget& box, const shown_box&) {
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QWidget* focus = box.focusWidget() != nullptr ? box.focusWidget() : &box;
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
    });

    QCOMPARE(boxes.size(), std::size_t{1});
    shown = boxes.front();
    QCOMPARE(shown.kind, kind);
    QCOMPARE(shown.title, title);
    QCOMPARE(shown.text, message);
    QCOMPARE(shown.parent, &window.root());
    QVERIFY(shown.modal);
    const QString rule = QStringLiteral("---------------------------\n");
    QVERIFY2(copied.startsWith(rule + title + u'\n' + rule + message + u'\n' + rule),
             qPrintable(copied));

    // The program lives on, idle, with the fields as typed.
    QVERIFY(window.root().isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(window.fields(), typed());
}

QTEST_MAIN(fault_table_test)
#include "fault_table_test.moc"
