// A tool that writes 256 MiB to its standard error and fails: the failure box holds all of
// it, in order, and the window lives on.
#include "stand_in.h"
#include "window_finder.h"

#include <QTest>

using exe_packer::qt::testing::field_texts;
using exe_packer::qt::testing::stand_in;
using exe_packer::qt::testing::tool_place;
using exe_packer::qt::testing::window_under_test;

namespace {

constexpr int block_lines = 16 * 1024;
constexpr int block_copies = 256;

// One MiB of numbered 64-byte lines; the tool writes it block_copies times.
QByteArray report_block() {
    QByteArray block;
    block.reserve(qsizetype{block_lines} * 64);
    for (int line = 0; line < block_lines; ++line) {
        QByteArray text =
            "INFO: line " + QByteArray::number(line).rightJustified(6, '0') + " of the report ";
        block.append(text.leftJustified(63, '.'));
        block.append('\n');
    }
    return block;
}

} // namespace

class long_error_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shows_all_of_a_huge_report();
};

void long_error_test::shows_all_of_a_huge_report() {
    const QByteArray block = report_block();
    QCOMPARE(block.size(), qsizetype{1024} * 1024);

    stand_in tool;
    QVERIFY(tool.valid());
    QVERIFY(tool.place(tool_place::stand_in));
    QVERIFY(tool.write_standard_error(block, block_copies));
    tool.set("STAND_IN_EXIT", "1");

    window_under_test window;
    QVERIFY(window.ready());
    const field_texts typed{QStringLiteral("big.py"), {}, QStringLiteral("out")};
    window.type_fields(typed);

    const auto boxes = window.press_start();

    QCOMPARE(boxes.size(), std::size_t{1});
    const auto& box = boxes.front();
    QCOMPARE(box.kind, QStringLiteral("error"));
    QCOMPARE(box.title, QStringLiteral("错误"));
    QVERIFY(box.scrolling);
    const QString failure = QStringLiteral("打包失败！\n");
    QCOMPARE(box.text.size(), failure.size() + block.size() * block_copies);
    QVERIFY(box.text.startsWith(failure));
    // Block by block, so that a mismatch names where it is without printing 256 MiB.
    const QString expected_block = QString::fromLatin1(block);
    for (int copy = 0; copy < block_copies; ++copy) {
        const QStringView got =
            QStringView(box.text).mid(failure.size() + copy * block.size(), block.size());
        QVERIFY2(got == expected_block, qPrintable(QStringLiteral("block %1 differs").arg(copy)));
    }

    QVERIFY(window.root().isVisible());
    QCOMPARE(window.fields(), typed);
}

QTEST_MAIN(long_error_test)
#include "long_error_test.moc"
