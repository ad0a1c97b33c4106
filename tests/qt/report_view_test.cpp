// The report view of the failure box, on its own and in the box: what is selected and copied is
// the report as written, whatever the pieces a long line is shown in; the keys reach its end;
// reports of tens of MiB, in one line or in many, open and copy whole.
#include "boxes/message_boxes.h"
#include "boxes/report_font.h"
#include "boxes/report_view.h"
#include "packaging/display_pieces.h"
#include "window_finder.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>

using exe_packer::box_kind;
using exe_packer::longest_display_piece;
using exe_packer::qt::report_view;
using namespace exe_packer::qt::testing;

namespace {

QString characters(const std::string& bytes) {
    return QString::fromStdString(bytes);
}

QString clipboard_after_copy(report_view& view) {
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

// The middle of the character at column of a shown line, in the view's area, scrolled into
// sight first as a user would.
QPoint point_at(report_view& view, std::size_t line, qsizetype column) {
    QScrollBar& bar = *view.horizontalScrollBar();
    bar.setValue(static_cast<int>(view.x_of(line, column)) + bar.value() -
                 view.viewport()->width() / 2);
    const qreal x = (view.x_of(line, column) + view.x_of(line, column + 1)) / 2;
    const int row = static_cast<int>(line - view.first_visible_line());
    const int height = view.fontMetrics().lineSpacing();
    return {static_cast<int>(x), report_view::margin + row * height + height / 2};
}

// A first line of 1500 characters, cut after longest_display_piece of them, then a short one.
std::string long_then_short(const std::string& line_end) {
    std::string report;
    for (std::size_t at = 0; report.size() < 1500; ++at) {
        report += static_cast<char>('a' + at % 26);
    }
    return report + line_end + "short line";
}

enum class select_by { keys, click_then_shift_click, drag };

} // namespace

Q_DECLARE_METATYPE(select_by)

class report_view_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        view_ = std::make_unique<report_view>();
        view_->setFont(exe_packer::qt::report_font());
        view_->resize(600, 300);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        view_->setFocus();
    }

    void cleanup() { view_.reset(); }

    // Four characters, two each side of where they meet: across a cut between the pieces of a
    // line no line end is copied; across a line end, the line end as written.
    void a_selection_copies_the_report_as_written_data() {
        QTest::addColumn<std::string>("line_end");
        QTest::addColumn<std::size_t>("first_line_end");
        QTest::addColumn<select_by>("how");
        const auto piece = static_cast<std::size_t>(longest_display_piece);
        for (const select_by how :
             {select_by::keys, select_by::click_then_shift_click, select_by::drag}) {
            const char* way = how == select_by::keys                     ? "keys"
                              : how == select_by::click_then_shift_click ? "shift+click"
                                                                         : "drag";
            QTest::addRow("across a cut, %s", way) << std::string("\n") << piece << how;
            QTest::addRow("across LF, %s", way) << std::string("\n") << std::size_t{1500} << how;
            QTest::addRow("across CR LF, %s", way)
                << std::string("\r\n") << std::size_t{1500} << how;
        }
    }

    void a_selection_copies_the_report_as_written() {
        QFETCH(std::string, line_end);
        QFETCH(std::size_t, first_line_end);
        QFETCH(select_by, how);
        const std::string report = long_then_short(line_end);
        view_->show_report(report);
        QCOMPARE(view_->line_count(), std::size_t{3});
        QCOMPARE(view_->line_text(0).size(), static_cast<qsizetype>(longest_display_piece));
        // The shown lines the selection begins and ends on, and where on them.
        const bool at_cut = first_line_end == longest_display_piece;
        const std::size_t second = at_cut ? 1 : 2;
        const std::size_t second_start = at_cut ? first_line_end : first_line_end + line_end.size();
        const std::size_t first_line = at_cut ? 0 : 1;
        const auto first_column =
            static_cast<qsizetype>(first_line_end - 2 - (at_cut ? 0 : longest_display_piece));
        switch (how) {
        case select_by::keys:
            QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
            for (std::size_t step = 0; step < first_line_end - 2; ++step) {
                QTest::keyClick(view_.get(), Qt::Key_Right);
            }
            // A line end is one step of the caret; a cut between pieces none.
            for (int step = 0; step < (at_cut ? 4 : 5); ++step) {
                QTest::keyClick(view_.get(), Qt::Key_Right, Qt::ShiftModifier);
            }
            break;
        case select_by::click_then_shift_click:
            QTest::mouseClick(view_->viewport(), Qt::LeftButton, {},
                              point_at(*view_, first_line, first_column));
            QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              point_at(*view_, second, 2));
            break;
        case select_by::drag:
            QTest::mousePress(view_->viewport(), Qt::LeftButton, {},
                              point_at(*view_, first_line, first_column));
            QTest::mouseMove(view_->viewport(), point_at(*view_, second, 2));
            QTest::mouseRelease(view_->viewport(), Qt::LeftButton, {}, point_at(*view_, second, 2));
            break;
        }
        const std::string expected = report.substr(first_line_end - 2, 2) +
                                     report.substr(first_line_end, second_start - first_line_end) +
                                     report.substr(second_start, 2);
        QCOMPARE(clipboard_after_copy(*view_), characters(expected));
    }

    // Chinese, four-byte characters (some of them where a long line is cut), every kind of line
    // end and an empty last line: Ctrl+A, Ctrl+C gives all of it back.
    void ctrl_a_then_ctrl_c_copies_the_whole_report() {
        std::string report = "错误：找不到模块 \xF0\x9F\x98\x80 \xF0\xA0\x80\x80\r\n第二行\r";
        for (int repeat = 0; repeat < 600; ++repeat) {
            report += "模块\xF0\x9F\x98\x80"; // 10 bytes, so the cuts fall among all of them
        }
        report += "\n\tcaret ^\n";
        view_->show_report(report);
        QVERIFY(view_->line_count() > 5);
        QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(clipboard_after_copy(*view_), characters(report));
        QCOMPARE(view_->text(), characters(report));
        // Every shown line is whole characters, and together they are the report's characters.
        QString shown;
        for (std::size_t line = 0; line < view_->line_count(); ++line) {
            shown += view_->line_text(line);
        }
        // A screen reader is told how the report begins.
        QAccessible::setActive(true);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view_.get());
        QVERIFY(accessible != nullptr);
        QVERIFY(
            accessible->text(QAccessible::Description)
                .startsWith(QStringLiteral("错误：找不到模块 \U0001F600 \U00020000\r\n第二行")));
        QAccessible::setActive(false);
        QString without_line_ends = characters(report);
        without_line_ends.remove(u'\r').remove(u'\n');
        QCOMPARE(shown, without_line_ends);
    }

    // The keys alone reach the last line, in sight at the bottom, and go back to the first.
    void the_keys_reach_the_end_and_the_start() {
        std::string report;
        for (int line = 1; line <= 5000; ++line) {
            report += "line " + std::to_string(line) + "\n";
        }
        report += std::string(3000, 'w') + " the last line";
        view_->show_report(report);
        const std::size_t last = view_->line_count() - 1;
        QCOMPARE(view_->first_visible_line(), std::size_t{0});

        QTest::keyClick(view_.get(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(view_->last_visible_line(), last);
        QCOMPARE(view_->verticalScrollBar()->value(), view_->verticalScrollBar()->maximum());
        QCOMPARE(view_->caret(), report.size());
        QVERIFY(view_->horizontalScrollBar()->value() > 0); // the end of the last piece

        QTest::keyClick(view_.get(), Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view_->first_visible_line(), std::size_t{0});
        QCOMPARE(view_->horizontalScrollBar()->value(), 0);
        // Page by page down to the end; Down there goes no further.
        for (std::size_t page = 0; page < last && view_->caret() < report.size(); ++page) {
            QTest::keyClick(view_.get(), Qt::Key_PageDown);
        }
        QTest::keyClick(view_.get(), Qt::Key_Down);
        QCOMPARE(view_->last_visible_line(), last);
        QCOMPARE(view_->caret(), report.size());
        // From the start of the last piece of the long last line, Shift+Up three times goes up
        // over its other pieces to the start of the short line above.
        QTest::keyClick(view_.get(), Qt::Key_Home);
        for (int step = 0; step < 3; ++step) {
            QTest::keyClick(view_.get(), Qt::Key_Up, Qt::ShiftModifier);
        }
        const std::size_t above = report.rfind("line 5000");
        const std::size_t last_piece = report.rfind('\n') + 1 + 2 * longest_display_piece;
        QCOMPARE(view_->selected_text(), characters(report.substr(above, last_piece - above)));
        QVERIFY(view_->first_visible_line() <= last - 3);
        QCOMPARE(view_->last_visible_line(), last); // already in sight: nothing scrolled
    }

    // Reports as big as tools write when they go wrong, in the real failure box: the box opens
    // at the end of the report and copies all of it.
    void a_big_report_opens_in_the_box_and_copies_whole_data() {
        QTest::addColumn<bool>("one_line");
        QTest::newRow("20 MiB in one line") << true;
        QTest::newRow("20 MiB of short lines") << false;
    }

    void a_big_report_opens_in_the_box_and_copies_whole() {
        QFETCH(bool, one_line);
        constexpr std::size_t size = std::size_t{20} << 20U;
        std::string report;
        report.reserve(size);
        for (std::size_t line = 0; report.size() < size; ++line) {
            report += "ERROR: 第 " + std::to_string(line) + " 行 \xF0\x9F\x98\x80";
            report += one_line ? ' ' : '\n';
        }
        const std::string message = "打包失败！\n" + report;
        QString copied;
        std::size_t last_visible = 0;
        std::size_t lines = 0;
        view_.reset();
        QWidget root;
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const auto boxes = boxes_shown_by(
            [&] {
                exe_packer::qt::show_message_box(root, box_kind::error, "错误", message,
                                                 exe_packer::box_buttons::ok,
                                                 exe_packer::box_text::tool_report);
            },
            [&](QWidget& box, const shown_box&) {
                auto* text = box.findChild<report_view*>(QStringLiteral("message_text"));
                QVERIFY(text != nullptr);
                lines = text->line_count();
                last_visible = text->last_visible_line();
                text->setFocus();
                QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
                copied = clipboard_after_copy(*text);
            });
        QCOMPARE(boxes.size(), std::size_t{1});
        QVERIFY(boxes[0].scrolling);
        QVERIFY(lines >= size / longest_display_piece); // short lines, or the one line's pieces
        QCOMPARE(last_visible, lines - 1);
        QVERIFY(copied == characters(report)); // not QCOMPARE: it would print 20 MiB
        QVERIFY(boxes[0].text == characters(message));
    }

private:
    std::unique_ptr<report_view> view_;
};

QTEST_MAIN(report_view_test)
#include "report_view_test.moc"
