// The message boxes on their own: kinds, what Ctrl+C copies, the scrolling box's heading, keys and
// size, the toolkit's button in the user's language, and the decoding of the tool's standard error
// before it reaches a box.
#include "boxes/message_boxes.h"
#include "boxes/report_font.h"
#include "boxes/report_view.h"
#include "packaging/display_pieces.h"
#include "platform/locale_decoding.h"
#include "platform/toolkit_translations.h"
#include "window_finder.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTest>
#include <memory>

using exe_packer::box_kind;
using exe_packer::qt::report_view;
using exe_packer::qt::standard_error_to_utf8;
using namespace exe_packer::qt::testing;

// Test tables hand their values over as QVariant, so a type used with addColumn and QFETCH has to
// be known to Qt's meta-type system. The macro specialises a Qt template and therefore stands
// outside the namespaces.
Q_DECLARE_METATYPE(box_kind)
Q_DECLARE_METATYPE(exe_packer::box_answer)

namespace {

// Shows a box as the packing flow does, with UTF-8 texts.
void show_message_box(QWidget& root, box_kind kind, const QString& title, const QString& message) {
    // toStdString gives UTF-8, the form the box function takes its texts in. The answer is dropped
    // here, so a test that needs the answer or a second button calls the program's function
    // directly.
    exe_packer::qt::show_message_box(root, kind, title.toStdString(), message.toStdString());
}

bool chinese_locale() {
    // Only the language of the system's locale is compared, so the territory makes no difference
    // to which button text the tests expect.
    return QLocale::system().language() == QLocale::Chinese;
}

// The text of a box's one button, as Qt shows it in the user's language.
QString ok_button() {
    return chinese_locale() ? QStringLiteral("确定") : QStringLiteral("OK");
}

// The whole box as Ctrl+C copies it: the form in which the ordinary message box of Windows
// copies itself, with the title, the message and the buttons between lines of dashes.
QString copy_form(const QString& title, const QString& message, bool with_open_folder = false) {
    // For title "T" and message "m" the result is seven lines: dashes, T, dashes, m, dashes, the
    // buttons, dashes. Each of them ends in a line feed, the last one too.
    const QString rule = QStringLiteral("---------------------------\n");
    // Three spaces follow each button, the last one included, so a comparison that trims line ends
    // would not match what is copied.
    QString buttons = ok_button() + QStringLiteral("   ");
    if (with_open_folder) {
        buttons += QStringLiteral("打开所在文件夹   ");
    }
    // The line feed after the message is added whatever the message ends in. A report that already
    // ends in one, as in a_tools_report_keeps_its_columns, therefore has an empty line before the
    // dashes.
    return rule + title + u'\n' + rule + message + u'\n' + rule + buttons + u'\n' + rule;
}

// How a two-button box is answered in a test.
enum class answer_by { clicking_open_folder, tab_then_return, returning, keypad_enter, escape };

} // namespace

// The unnamed namespace is closed just for this line and opened again below, because the macro has
// to be at global scope. The enum is still found there by its plain name.
Q_DECLARE_METATYPE(answer_by)

namespace {

// The part of the scrolling box's text area that is in view, as block numbers.
struct lines_in_view {
    // Both ends are zero-based and inclusive: at the end of a report of 400 lines, last is 399.
    int first;
    int last;
};

// The view counts in an unsigned type. As int the numbers can be compared by QCOMPARE, which wants
// both sides of one type, with 0, with a line count less one, and with the -1 that stands for not
// read yet.
lines_in_view visible_lines(const report_view& text) {
    return {static_cast<int>(text.first_visible_line()),
            static_cast<int>(text.last_visible_line())};
}

// Gives count + 1 lines, the heading first and then the numbered ones: many_lines(40) has 41 lines
// and 40 line feeds, and even many_lines(1) has two lines.
QString many_lines(int count) {
    QStringList lines{QStringLiteral("打包失败！")};
    for (int line = 1; line <= count; ++line) {
        // The marker %1 stands twice and one arg call fills both. The "<of>" and "&" are there so
        // that a box that took its text for markup would show something else.
        lines.append(
            QStringLiteral("第 %1 行: building part %1 <of> the program & more").arg(line));
    }
    // No line feed follows the last line, so the text area below the heading has exactly count
    // lines.
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// QTest runs the private slots, fills the table of a test from the slot of the same name ending in
// _data, and calls init and cleanup around each row. Since a box blocks its caller, the inspector
// lambdas only act and copy what they see into locals, and most checks follow once the box is
// gone. A QVERIFY that fails inside a lambda leaves the lambda only, not the test.
class boxes_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gets a fresh parent window, so neither focus nor a leftover box passes from one row
    // to the next.
    void init() {
        root_ = std::make_unique<QWidget>();
        root_->resize(530, 220);
        root_->show();
        // Showing a window is asynchronous on many platforms. Without the wait a box could open
        // over a parent that is not on the screen yet, and its place and focus would depend on
        // timing.
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
    }

    // This runs after a failed row as well. Destroying the window also destroys any child box
    // still attached to it.
    void cleanup() { root_.reset(); }

    void box_shows_kind_title_and_plain_text_data() {
        QTest::addColumn<box_kind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected_kind");
        QTest::addColumn<bool>("scrolling");
        QTest::newRow("warning") << box_kind::warning << QStringLiteral("请选择导出目录。")
                                 << QStringLiteral("warning") << false;
        QTest::newRow("information") << box_kind::information << QStringLiteral("打包成功！")
                                     << QStringLiteral("information") << false;
        // Two lines with a tag, an entity and an unknown tag: short enough for the ordinary box,
        // which would change all three if it read them as rich text.
        QTest::newRow("error, markup shown as written")
            << box_kind::error << QStringLiteral("打包失败！\n<b>bold?</b> &amp; <module>")
            << QStringLiteral("error") << false;
        // 41 short lines: here the number of lines is what calls for the scrolling box.
        QTest::newRow("error, many lines")
            << box_kind::error << many_lines(40) << QStringLiteral("error") << true;
        // Only two lines, but the second has 5000 characters. Counting lines would not be enough
        // to choose the right box.
        QTest::newRow("error, one line of a page")
            << box_kind::error << QStringLiteral("打包失败！\n") + QString(5000, QLatin1Char('x'))
            << QStringLiteral("error") << true;
        // Few lines and characters, so it is measured first, but wrapped far taller than half
        // the screen: the text it was measured in is the one the scrolling box shows.
        QTest::newRow("error, short but measured too tall")
            << box_kind::error
            << QStringLiteral("打包失败！\n") +
                   QStringList(15, QString(125, QChar(u'错'))).join(QLatin1Char('\n'))
            << QStringLiteral("error") << true;
    }

    void box_shows_kind_title_and_plain_text() {
        QFETCH(box_kind, kind);
        QFETCH(QString, message);
        QFETCH(QString, expected_kind);
        QFETCH(bool, scrolling);
        // Only an ordinary box can set this to false. For a scrolling box it stays true, and the
        // comparison of the text below is what shows that markup was left alone.
        bool plain_text = true;
        const auto boxes =
            boxes_shown_by([&] { show_message_box(*root_, kind, QStringLiteral("标题"), message); },
                           [&](QWidget& box, const shown_box&) {
                               // No markup is interpreted: '<' and '&' are shown as written.
                               if (auto* message_box = qobject_cast<QMessageBox*>(&box)) {
                                   plain_text = message_box->textFormat() == Qt::PlainText;
                               }
                           });
        QVERIFY(plain_text);
        // QCOMPARE leaves the test when it fails, so boxes[0] below is not touched if no box came
        // up.
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].title, QStringLiteral("标题"));
        // For a scrolling box the reader joins the heading, a line feed and the text area, so one
        // comparison with the whole message covers both kinds.
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(boxes[0].kind, expected_kind);
        QCOMPARE(boxes[0].scrolling, scrolling);
        QCOMPARE(boxes[0].parent, root_.get());
        QVERIFY(boxes[0].modal);
    }

    void ctrl_c_copies_the_whole_box_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("ordinary box") << QStringLiteral("打包失败！\nERROR: one line");
        QTest::newRow("scrolling box") << many_lines(200);
        // Characters a text area holds as line ends, or as spaces, of its own: the copy has
        // them as the tool wrote them.
        QTest::newRow("scrolling box, characters its text area would change")
            << many_lines(200) +
                   QStringLiteral("\n段\u2029落\u2028行 a\u00A0b \uFDD0\uFDD1 \u200B end\u3000");
    }

    void ctrl_c_copies_the_whole_box() {
        QFETCH(QString, message);
        // A known text goes on the clipboard first. If the key copies nothing, the test then finds
        // "before" and not the result of an earlier row, which could be the very text it expects.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QString copied_with_button_focus;
        QString copied_with_text_focus;
        boxes_shown_by(
            [&] { show_message_box(*root_, box_kind::error, QStringLiteral("错误"), message); },
            [&](QWidget& box, const shown_box&) {
                // If no child of the box has the focus, the key goes to the box itself.
                QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
                QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
                copied_with_button_focus = QGuiApplication::clipboard()->text();
                // An ordinary box has no such view, so this part is skipped and
                // copied_with_text_focus stays empty.
                if (auto* text = box.findChild<report_view*>(QStringLiteral("message_text"))) {
                    text->setFocus();
                    // Set again, or the copy made a moment ago from the button would pass for the
                    // one made from the text.
                    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                    QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
                    copied_with_text_focus = QGuiApplication::clipboard()->text();
                    // With a selection, Ctrl+C copies just that, so the whole-box form is expected
                    // only while nothing is selected.
                    QVERIFY(!text->has_selection());
                }
            });
        QCOMPARE(copied_with_button_focus, copy_form(QStringLiteral("错误"), message));
        // This tells the scrolling rows from the ordinary one: many_lines(200) has 200 line feeds,
        // the short message one. Only the scrolling rows have a text area whose copy can be
        // compared.
        if (message.count(QLatin1Char('\n')) > 50) {
            QCOMPARE(copied_with_text_focus, copy_form(QStringLiteral("错误"), message));
        }
    }

    void ctrl_c_copies_the_selection_of_the_report_data() {
        QTest::addColumn<int>("lines_down");
        QTest::addColumn<int>("characters_right");
        QTest::addColumn<QString>("selected");
        // No line down and 12 characters right: 第, space, 1, space, 行, colon and space are seven,
        // and "build" makes twelve.
        QTest::newRow("part of the first line") << 0 << 12 << QStringLiteral("第 1 行: build");
        // Two lines down takes the first two lines with their line ends, and three characters
        // right adds "第 3" from the third line.
        QTest::newRow("across two line ends")
            << 2 << 3
            << QStringLiteral("第 1 行: building part 1 <of> the program & more\n"
                              "第 2 行: building part 2 <of> the program & more\n第 3");
    }

    void ctrl_c_copies_the_selection_of_the_report() {
        QFETCH(int, lines_down);
        QFETCH(int, characters_right);
        QFETCH(QString, selected);
        QString copied_with_text_focus;
        QString copied_with_button_focus;
        const auto boxes = boxes_shown_by(
            [&] {
                show_message_box(*root_, box_kind::error, QStringLiteral("错误"), many_lines(100));
            },
            [&](QWidget& box, const shown_box&) {
                auto* text = box.findChild<report_view*>(QStringLiteral("message_text"));
                QVERIFY(text != nullptr);
                // Into the report, to its first line, and the selection made with the keys.
                QTest::mouseClick(text->viewport(), Qt::LeftButton, {},
                                  text->viewport()->rect().center());
                // The click left the cursor somewhere in the middle of the report. Ctrl+Home,
                // without Shift, puts it before the first character, from where the steps below
                // are counted.
                QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
                // From column 0 each Shift+Down stretches the selection by one whole line, its
                // line end included.
                for (int line = 0; line < lines_down; ++line) {
                    QTest::keyClick(text, Qt::Key_Down, Qt::ShiftModifier);
                }
                for (int character = 0; character < characters_right; ++character) {
                    QTest::keyClick(text, Qt::Key_Right, Qt::ShiftModifier);
                }
                QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
                copied_with_text_focus = QGuiApplication::clipboard()->text();

                // The selection is what counts, wherever the focus is.
                auto* ok = box.findChild<QPushButton*>();
                QVERIFY(ok != nullptr);
                // Moving the focus to the button must not clear the selection, and Ctrl+C there
                // must still find it.
                ok->setFocus();
                QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                QTest::keyClick(ok, Qt::Key_C, Qt::ControlModifier);
                copied_with_button_focus = QGuiApplication::clipboard()->text();
            });
        QCOMPARE(boxes.size(), std::size_t{1});
        QVERIFY(boxes[0].scrolling);
        QCOMPARE(copied_with_text_focus, selected);
        // The same text is expected as with the focus on the report, not the whole-box form with
        // its lines of dashes.
        QCOMPARE(copied_with_button_focus, selected);
    }

    // A line far too long to lay out at once is shown in pieces, each on a line of its own, and
    // yet a selection copies the report as written: across a cut no line end, across a line
    // end one, and Ctrl+A all of it.
    void a_long_line_shown_in_pieces_is_copied_as_written() {
        const QString long_line =
            QString(1500, QLatin1Char('w')) + QStringLiteral("找不到\U0001F600模块 ").repeated(400);
        // The second line gives the report one real line end, which must survive in the copy while
        // the cuts leave no trace.
        const QString report = long_line + QStringLiteral("\nlast line");
        QString one_piece;
        QString all;
        int longest_block = 0;
        const auto boxes = boxes_shown_by(
            [&] {
                show_message_box(*root_, box_kind::error, QStringLiteral("错误"),
                                 QStringLiteral("打包失败！\n") + report);
            },
            [&](QWidget& box, const shown_box&) {
                auto* text = box.findChild<report_view*>(QStringLiteral("message_text"));
                QVERIFY(text != nullptr);
                // The view's lines are pieces here, not lines of the report. The longest of them
                // is compared with the limit below.
                for (std::size_t line = 0; line < text->line_count(); ++line) {
                    longest_block =
                        std::max(longest_block, static_cast<int>(text->line_text(line).size()));
                }
                text->setFocus();
                QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
                // One line down from the start selects the first piece up to the cut after it. The
                // copy must not have a line end for that cut.
                QTest::keyClick(text, Qt::Key_Down, Qt::ShiftModifier);
                QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
                one_piece = QGuiApplication::clipboard()->text();
                QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
                all = QGuiApplication::clipboard()->text();
            });
        QCOMPARE(boxes.size(), std::size_t{1});
        QVERIFY(boxes[0].scrolling);
        // What the reader takes from the box is the report as written too, without line ends at
        // the cuts.
        QCOMPARE(boxes[0].text, QStringLiteral("打包失败！\n") + report);
        // Zero would satisfy the upper limit below, so this makes sure that pieces were really
        // measured.
        QVERIFY(longest_block > 0);
        QVERIFY(longest_block <= static_cast<int>(exe_packer::longest_display_piece));
        // This compares the first piece with the longest length found, so it holds only while no
        // later piece is longer than the first.
        QCOMPARE(one_piece, long_line.left(longest_block));
        // Ctrl+A selects the text area only. The heading is a label of its own above it and is not
        // part of this copy.
        QCOMPARE(all, report);
    }

    // Both kinds of box can offer 打开所在文件夹 beside OK, which stays the default and has the
    // focus: Enter and Esc give OK; the second button, clicked or reached with Tab, gives its
    // answer. Either closes the box.
    void two_button_box_answers_with_the_button_pressed_data() {
        QTest::addColumn<bool>("scrolling");
        QTest::addColumn<answer_by>("how");
        QTest::addColumn<exe_packer::box_answer>("expected");
        // Both kinds of box go through the same five ways of answering, ten rows in all, with the
        // kind in the row's name.
        for (const bool scrolling : {false, true}) {
            const char* box = scrolling ? "scrolling box, " : "ordinary box, ";
            QTest::addRow("%sclicking 打开所在文件夹", box)
                << scrolling << answer_by::clicking_open_folder
                << exe_packer::box_answer::open_folder;
            QTest::addRow("%sTab, then Return", box)
                << scrolling << answer_by::tab_then_return << exe_packer::box_answer::open_folder;
            QTest::addRow("%sReturn", box)
                << scrolling << answer_by::returning << exe_packer::box_answer::ok;
            // The keypad's Enter is a key code of its own, Key_Enter, beside Key_Return, so it
            // needs a row of its own.
            QTest::addRow("%skeypad Enter", box)
                << scrolling << answer_by::keypad_enter << exe_packer::box_answer::ok;
            QTest::addRow("%sEsc", box)
                << scrolling << answer_by::escape << exe_packer::box_answer::ok;
        }
    }

    void two_button_box_answers_with_the_button_pressed() {
        QFETCH(bool, scrolling);
        QFETCH(answer_by, how);
        QFETCH(exe_packer::box_answer, expected);
        const QString message =
            scrolling ? many_lines(100) : QStringLiteral("打包成功，但生成的程序启动时会出错：\nx");
        auto answer = exe_packer::box_answer::ok;
        if (expected == exe_packer::box_answer::ok) {
            // When ok is expected, the variable starts as open_folder, and the other way round. A
            // call that returned nothing new could then not pass.
            answer = exe_packer::box_answer::open_folder; // so that the test sees it change
        }
        bool closed = false;
        const auto boxes = boxes_shown_by(
            [&] {
                // The call returns only when the box has closed, so the answer is set after the
                // inspector below has pressed its key or button.
                answer = exe_packer::qt::show_message_box(
                    *root_, box_kind::warning, "警告", message.toStdString(),
                    exe_packer::box_buttons::ok_and_open_folder);
            },
            [&](QWidget& box, const shown_box&) {
                QPushButton* open = open_folder_button(box);
                QVERIFY(open != nullptr);
                // The focus may arrive only after some more events, so the check is repeated while
                // the event loop runs. The reader has listed this box as handled before it calls
                // the inspector, so a further poll would pass it by.
                QTRY_VERIFY(box.focusWidget() != nullptr);
                QWidget* focus = box.focusWidget();
                switch (how) {
                case answer_by::clicking_open_folder:
                    QTest::mouseClick(open, Qt::LeftButton);
                    break;
                case answer_by::tab_then_return:
                    // From OK the focus goes on to the next button.
                    QTest::keyClick(focus, Qt::Key_Tab);
                    // Return is sent only once Tab has really moved the focus. Otherwise the key
                    // would be tried on a button that is not yet the one in focus.
                    QTRY_COMPARE(box.focusWidget(), open);
                    QTest::keyClick(open, Qt::Key_Return);
                    break;
                case answer_by::returning:
                    QTest::keyClick(focus, Qt::Key_Return);
                    break;
                case answer_by::keypad_enter:
                    QTest::keyClick(focus, Qt::Key_Enter, Qt::KeypadModifier);
                    break;
                case answer_by::escape:
                    QTest::keyClick(focus, Qt::Key_Escape);
                    break;
                }
                // This is read before the reader presses OK on a box that is still open, so true
                // means that the key or click of the test closed it.
                closed = !box.isVisible();
            });
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].scrolling, scrolling);
        // The order counts: OK comes first, and Tab goes from it to the second button.
        QCOMPARE(boxes[0].buttons, (QStringList{ok_button(), QStringLiteral("打开所在文件夹")}));
        QCOMPARE(boxes[0].default_button, ok_button());
        QCOMPARE(boxes[0].focused_button, ok_button());
        QVERIFY(closed);
        QCOMPARE(answer, expected);
    }

    void ctrl_c_copies_both_buttons_data() {
        QTest::addColumn<QString>("message");
        QTest::newRow("ordinary box") << QStringLiteral("打包成功！");
        QTest::newRow("scrolling box") << many_lines(200);
    }

    void ctrl_c_copies_both_buttons() {
        QFETCH(QString, message);
        QString copied;
        boxes_shown_by(
            [&] {
                // The program's function is called directly, as the helper above has no parameter
                // for the buttons.
                exe_packer::qt::show_message_box(*root_, box_kind::information, "成功",
                                                 message.toStdString(),
                                                 exe_packer::box_buttons::ok_and_open_folder);
            },
            [&](QWidget& box, const shown_box&) {
                QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
                QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
                copied = QGuiApplication::clipboard()->text();
            });
        // The last argument adds the second button's text to the expected line of buttons.
        QCOMPARE(copied, copy_form(QStringLiteral("成功"), message, true));
    }

    void enter_and_esc_close_the_scrolling_box_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("focus_on_text");
        QTest::newRow("Return, OK focused") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter, OK focused") << int(Qt::Key_Enter) << false;
        QTest::newRow("Esc, OK focused") << int(Qt::Key_Escape) << false;
        // A text area may keep keys for itself, so Return and Esc are tried with the focus in it
        // as well.
        QTest::newRow("Return, text focused") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc, text focused") << int(Qt::Key_Escape) << true;
    }

    void enter_and_esc_close_the_scrolling_box() {
        QFETCH(int, key);
        QFETCH(bool, focus_on_text);
        bool closed_by_key = false;
        const auto boxes = boxes_shown_by(
            [&] {
                show_message_box(*root_, box_kind::error, QStringLiteral("错误"), many_lines(100));
            },
            [&](QWidget& box, const shown_box&) {
                QWidget* target = box.focusWidget();
                if (focus_on_text) {
                    // Otherwise the target stays the widget that had the focus when the box
                    // opened.
                    target = box.findChild<report_view*>(QStringLiteral("message_text"));
                    target->setFocus();
                }
                QVERIFY(target != nullptr);
                QTest::keyClick(target, static_cast<Qt::Key>(key));
                // Taken before the reader dismisses the box itself, which would hide a key that
                // did nothing.
                closed_by_key = !box.isVisible();
            });
        QCOMPARE(boxes.size(), std::size_t{1});
        QVERIFY(boxes[0].scrolling);
        QVERIFY(closed_by_key);
    }

    void scrolling_box_stays_inside_the_screen() {
        // 3001 lines make the text far taller than a screen, and the line of 4000 letters added
        // next makes it far wider, so the box can follow the size of its text in neither
        // direction.
        QString message = many_lines(3000);
        message += QLatin1Char('\n') + QString(4000, QLatin1Char('w'));
        QRect box_frame;
        QRect room;
        int scroll_range = 0;
        const auto boxes = boxes_shown_by(
            [&] { show_message_box(*root_, box_kind::error, QStringLiteral("错误"), message); },
            [&](QWidget& box, const shown_box&) {
                // The frame includes the title bar and borders, which have to fit as well.
                box_frame = box.frameGeometry();
                // The available area leaves out what panels and task bars take from the screen.
                room = box.screen()->availableGeometry();
                scroll_range = box.findChild<report_view*>(QStringLiteral("message_text"))
                                   ->verticalScrollBar()
                                   ->maximum();
            });
        QCOMPARE(boxes.size(), std::size_t{1});
        QVERIFY(boxes[0].scrolling);
        QCOMPARE(boxes[0].text, message);
        QVERIFY2(room.contains(box_frame), qPrintable(QStringLiteral("box %1,%2 %3x%4 in %5x%6")
                                                          .arg(box_frame.x())
                                                          .arg(box_frame.y())
                                                          .arg(box_frame.width())
                                                          .arg(box_frame.height())
                                                          .arg(room.width())
                                                          .arg(room.height())));
        // A range above zero shows that some of the text lies out of view and can be reached by
        // scrolling, so the box was kept small without dropping lines.
        QVERIFY(scroll_range > 0);
    }

    void standard_error_is_decoded_from_the_locale_encoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("codeset");
        QTest::addColumn<QString>("expected");
        // The CR stays: decoding changes the encoding only and leaves line ends alone.
        QTest::newRow("UTF-8 passes through")
            << QByteArray("打包 ok\r\n") << QByteArray("UTF-8") << QStringLiteral("打包 ok\r\n");
        QTest::newRow("utf8 spelled otherwise")
            << QByteArray("é") << QByteArray("utf8") << QStringLiteral("é");
        // The byte E9 at the end is not valid UTF-8 on its own, so the result has to come from the
        // named encoding.
        QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QByteArray("ISO-8859-1")
                                 << QStringLiteral("café");
        // Which encodings Qt can decode depends on how it was built, so this row exists only where
        // GB18030 is available.
        if (QStringDecoder("GB18030").isValid()) {
            QTest::newRow("GB18030") << QByteArray("\xc4\xe3\xba\xc3") << QByteArray("GB18030")
                                     << QStringLiteral("你好");
        }
        QTest::newRow("unknown name: the system's encoding")
            << QByteArray("ok") << QByteArray("no-such-codeset") << QStringLiteral("ok");
        // A Python in a C locale writes UTF-8 whatever the locale's encoding.
        QTest::newRow("UTF-8 in an ASCII locale")
            << QByteArray("错误：找不到模块") << QByteArray("ANSI_X3.4-1968")
            << QStringLiteral("错误：找不到模块");
        // Here valid UTF-8 has to win over the locale's encoding, in which the same bytes would
        // come out as other characters.
        QTest::newRow("UTF-8 in a GB18030 locale")
            << QByteArray("错误：找不到模块") << QByteArray("GB18030")
            << QStringLiteral("错误：找不到模块");
        // Neither byte is ASCII and the two are no UTF-8 sequence, so each becomes one U+FFFD and
        // the "a" before them stays.
        QTest::newRow("not UTF-8 in an ASCII locale: each byte undecodable")
            << QByteArray("a\xb4\xed") << QByteArray("ANSI_X3.4-1968")
            << QStringLiteral("a\uFFFD\uFFFD");
    }

    void standard_error_is_decoded_from_the_locale_encoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, codeset);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(
                     standard_error_to_utf8(bytes.toStdString(), codeset.toStdString())),
                 expected);
    }

    void invalid_utf8_is_left_for_the_core_to_repair() {
        const QByteArray bytes("a\xff\xfe b");
        // The raw bytes are compared. Going through QString, as the test above does, would itself
        // turn the bad bytes into U+FFFD and hide whether the function had changed them.
        QCOMPARE(standard_error_to_utf8(bytes.toStdString(), "UTF-8"), bytes.toStdString());
    }

    void boxes_speak_the_users_language_data() {
        QTest::addColumn<int>("lines");
        QTest::newRow("ordinary box") << 1;
        QTest::newRow("scrolling box") << 100;
    }

    void boxes_speak_the_users_language() {
        QFETCH(int, lines);
        QStringList buttons;
        boxes_shown_by(
            [&] {
                show_message_box(*root_, box_kind::error, QStringLiteral("错误"),
                                 many_lines(lines));
            },
            [&](QWidget& box, const shown_box&) {
                // Only visible buttons are collected, so a hidden helper button inside a child
                // widget does not count. The comparison of the whole list below also shows that
                // there is exactly one.
                for (const QAbstractButton* button : box.findChildren<QAbstractButton*>()) {
                    if (button->isVisible()) {
                        buttons.append(button->text());
                    }
                }
            });
        // Qt's own OK button, in Chinese on a Chinese desktop and as Qt writes it elsewhere.
        QCOMPARE(buttons,
                 QStringList{chinese_locale() ? QStringLiteral("确定") : QStringLiteral("OK")});
    }

    void scrolling_box_opens_at_the_end_with_its_heading_in_sight() {
        const QString message = many_lines(400);
        QString heading;
        // No line has the number -1, so a value that the inspector did not get to read fails the
        // checks below.
        lines_in_view at_open{-1, -1};
        lines_in_view after_ctrl_home{-1, -1};
        lines_in_view after_scroll_bar_home{-1, -1};
        int blocks = 0;
        QString copied;
        const auto boxes = boxes_shown_by(
            [&] { show_message_box(*root_, box_kind::error, QStringLiteral("错误"), message); },
            [&](QWidget& box, const shown_box&) {
                auto* label = box.findChild<QLabel*>(QStringLiteral("message_heading"));
                auto* text = box.findChild<report_view*>(QStringLiteral("message_text"));
                QVERIFY(label != nullptr && text != nullptr);
                QVERIFY(label->isVisible());
                // Above the text area, not inside it.
                QVERIFY(label->geometry().bottom() < text->geometry().top());
                heading = label->text();
                blocks = static_cast<int>(text->line_count());
                // Read before any key or click, since this is the position the box chose for
                // itself.
                at_open = visible_lines(*text);

                // Into the text, as a user clicks it, then to its first line.
                QTest::mouseClick(text->viewport(), Qt::LeftButton, {},
                                  text->viewport()->rect().center());
                QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
                after_ctrl_home = visible_lines(*text);

                // Back at the end, then the scroll bar's own way to its top.
                QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
                // The view must be at the end again. Had it stayed at the top, the scroll bar's
                // Home below would have nothing to do and prove nothing.
                QVERIFY(visible_lines(*text).last == blocks - 1);
                QTest::keyClick(text->verticalScrollBar(), Qt::Key_Home);
                after_scroll_bar_home = visible_lines(*text);

                QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                // The cursor has moved by click and keys but without Shift, so there is no
                // selection and the whole box is copied.
                QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
                copied = QGuiApplication::clipboard()->text();
            });
        QCOMPARE(boxes.size(), std::size_t{1});
        QVERIFY(boxes[0].scrolling);
        QCOMPARE(boxes[0].text, message);
        QCOMPARE(heading, QStringLiteral("打包失败！"));
        // 400 lines below the heading; the last of them at the bottom of the area at first.
        QCOMPARE(blocks, 400);
        QCOMPARE(at_open.last, blocks - 1);
        // The first line is out of view at the start, so the two ways back to the top really had
        // to scroll.
        QVERIFY(at_open.first > 0);
        QCOMPARE(after_ctrl_home.first, 0);
        QCOMPARE(after_scroll_bar_home.first, 0);
        // Nothing was selected on the way: the whole box.
        QCOMPARE(copied, copy_form(QStringLiteral("错误"), message));
    }

    // In every failure box, short or long, the tool's report is set in a font in which the
    // caret stands under the character it points at, after Chinese ones too (each two columns
    // wide, as the tool counts them); the heading stays in the message font.
    void a_tools_report_keeps_its_columns_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("scrolling");
        QTest::newRow("short report") << QString() << false;
        // 300 lines before the error push the report into the scrolling box. The short row has
        // nothing before it and stays in an ordinary one.
        QStringList many;
        for (int line = 1; line <= 300; ++line) {
            many.append(QStringLiteral("INFO: 第 %1 步").arg(line));
        }
        QTest::newRow("long report") << many.join(QLatin1Char('\n')) + QLatin1Char('\n') << true;
    }

    void a_tools_report_keeps_its_columns() {
        QFETCH(QString, before);
        QFETCH(bool, scrolling);
        // The ")" is at index 17. The four Chinese characters before it take two columns each, one
        // more than their index counts, so it stands in column 17 + 4 = 21.
        const QString code = QStringLiteral("    x = '中文，字' + )");
        // The caret stands after 21 spaces, so the two line up only in a font where a Chinese
        // character is exactly as wide as two spaces.
        const QString caret = QStringLiteral("                     ^");
        const QString message = QStringLiteral("打包失败！\n") + before +
                                QStringLiteral("  File \"/tmp/脚本.py\", line 1\n") + code + u'\n' +
                                caret + QStringLiteral("\nSyntaxError: invalid syntax\n");
        qreal code_x = -1;
        qreal caret_x = -1;
        qreal line_x = -1;
        QFont heading_font;
        QFont report;
        QString copied;
        const auto boxes = boxes_shown_by(
            [&] {
                exe_packer::qt::show_message_box(*root_, box_kind::error, "错误",
                                                 message.toStdString(), exe_packer::box_buttons::ok,
                                                 exe_packer::box_text::tool_report);
            },
            [&](QWidget& box, const shown_box&) {
                if (auto* text = box.findChild<report_view*>(QStringLiteral("message_text"))) {
                    // Where the text area's own layout puts each character.
                    const auto x_at = [text](const QString& line, qsizetype column) {
                        // The report may have hundreds of lines before the one wanted, so the view
                        // is searched for it. The place where the match begins is added to the
                        // column.
                        for (std::size_t shown = 0; shown < text->line_count(); ++shown) {
                            const qsizetype at = text->line_text(shown).indexOf(line);
                            if (at >= 0) {
                                return text->x_of(shown, at + column);
                            }
                        }
                        return qreal{-1};
                    };
                    code_x = x_at(code, code.indexOf(u')'));
                    caret_x = x_at(caret, caret.indexOf(u'^'));
                    // The start of the caret's line as the view places it, to measure from in case
                    // the text does not begin at x = 0.
                    line_x = x_at(caret, 0);
                    report = text->font();
                    heading_font =
                        box.findChild<QLabel*>(QStringLiteral("message_heading"))->font();
                } else {
                    // QMessageBox has its main text and its informative text in two labels. The
                    // report is looked for in the second and the heading in the first, which is
                    // how the two can have different fonts.
                    auto* label =
                        box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
                    QVERIFY(label != nullptr);
                    // The label sets each line as its font's metrics measure it.
                    const QFontMetricsF metrics(label->font());
                    // The width of the text before a character is the x at which it begins, so the
                    // character itself is left out of the measured part.
                    code_x = metrics.horizontalAdvance(code.left(code.indexOf(u')')));
                    caret_x = metrics.horizontalAdvance(caret.left(caret.indexOf(u'^')));
                    line_x = 0;
                    report = label->font();
                    heading_font =
                        box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->font();
                }
                QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                QWidget* focus = box.focusWidget() ? box.focusWidget() : &box;
                QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
                copied = QGuiApplication::clipboard()->text();
            });
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].scrolling, scrolling);
        QCOMPARE(boxes[0].text, message);
        // The measured values go to the log in passing runs too, as the fonts differ from one
        // machine to the next.
        qInfo("%s: caret x %.2f, ')' x %.2f, report in %s %.1fpt, heading in %s",
              QTest::currentDataTag(), caret_x, code_x, qPrintable(QFontInfo(report).family()),
              report.pointSizeF(), qPrintable(QFontInfo(heading_font).family()));
        // Had neither line been found, both positions would be -1 and the comparison below would
        // pass. This check fails first.
        QVERIFY(caret_x > line_x + 10);
        // Half a pixel is allowed for rounding in the fractional widths, far less than a column.
        QVERIFY2(qAbs(caret_x - code_x) < 0.5,
                 qPrintable(QStringLiteral("caret at %1, ')' at %2").arg(caret_x).arg(code_x)));
        QVERIFY(exe_packer::qt::keeps_columns(report));
        // QFontInfo names the font really in use, which can differ from the one asked for, so the
        // families are compared through it.
        QCOMPARE(QFontInfo(heading_font).family(), QFontInfo(root_->font()).family());
        QVERIFY(QFontInfo(report).family() != QFontInfo(heading_font).family());
        // The message ends in a line feed, and the copy has to keep it: an empty line stands
        // before the last lines of dashes.
        QCOMPARE(copied, copy_form(QStringLiteral("错误"), message));
    }

private:
    // Owns the parent window of the boxes. It is set by init and empty again after cleanup, so it
    // may be used only inside a test.
    std::unique_ptr<QWidget> root_;
};

// The test has its own main because the translations have to be loaded after the application
// object exists and before the first box is built.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The boxes are shown here without the window, which loads it for them in the program.
    exe_packer::qt::use_toolkit_translations();
    boxes_test test;
    // qExec returns the number of failed tests, or 0 when none failed, and that becomes the exit
    // code.
    return QTest::qExec(&test, argc, argv);
}

#include "boxes_test.moc"
