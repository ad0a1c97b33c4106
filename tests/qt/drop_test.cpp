// Files dragged onto the real window: Qt's drag events delivered to the window at the places of
// its widgets, as the platform delivers them, and on a real X server a drop from another X
// client by the XDND protocol. Then the finished build that asks for attention when the user
// is in another window.
#include "packing_window.h"
#include "stand_in.h"
#include "window/main_window.h"
#include "window_finder.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <memory>
#include <optional>

using exe_packer::qt::main_window;
using exe_packer::qt::packing_window;
using namespace exe_packer::qt::testing;

namespace {

// Set by the build and empty when the helper was not built; the tests that need it check for that
// before they start a process.
const QString x_peer_path = QStringLiteral(EXE_PACKER_X_PEER);
// The offer drag_and_drop makes unless told otherwise. All three actions are on offer, so a test
// that finds CopyAction afterwards shows that the window chose the copy itself.
constexpr Qt::DropActions file_manager_actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

struct drag_answer {
    bool accepted_over = false; // the enter and the move: what the pointer shows
    bool accepted_drop = false;
    // Read from the event after delivery, so it is what the source would be told to do with its
    // file.
    Qt::DropAction action = Qt::IgnoreAction;
};

// Drags mime over the window to at (window coordinates), then drops it there, as the platform
// does: to the window, which hands each event to the widget under the pointer that takes
// drops. The drop is sent even when the move was refused, as a careless source might.
drag_answer drag_and_drop(QWindow& window, QPoint at, const QMimeData& mime,
                          Qt::DropActions actions = file_manager_actions) {
    // The events keep a bare pointer to mime and do not own it, so mime must outlive this call.
    // The enter goes first because Qt promises a widget an enter before any move or drop.
    drag_answer answer;
    QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, which is why events on the stack will do and why their
    // answers can be read straight afterwards.
    QCoreApplication::sendEvent(&window, &enter);
    QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    // Both must be accepted. A false here means that at least one of the two was refused, not
    // necessarily both.
    answer.accepted_over = enter.isAccepted() && move.isAccepted();
    QDropEvent drop(QPointF(at), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    answer.accepted_drop = drop.isAccepted();
    answer.action = drop.dropAction();
    return answer;
}

// Builds the data as a list of local file URLs. The order of paths is kept, and it matters: the
// window is expected to go by the first one.
std::unique_ptr<QMimeData> files(const QStringList& paths) {
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    mime->setUrls(urls);
    return mime;
}

// Asks for the platform plugin in use at run time, so the same binary gives false when run under
// the offscreen plugin, for example.
bool on_xcb() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Waits for a file that another process writes whole.
bool wait_for_file(const QString& path) {
    // Polls for up to 20 seconds with the event loop running, so the window stays responsive
    // meanwhile. Existence alone is enough only because the writer makes the file appear complete.
    return QTest::qWaitFor([&] { return QFile::exists(path); }, 20000);
}

// A file that cannot be opened gives a null string, so a lost report shows up as a failed
// comparison in the caller.
QString read_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Leaves an empty file: opening for writing creates it, or truncates one that is there. The
// destructor closes it.
bool touch(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

// Skips the calling test unless another X client can drag onto the window.
#define EXE_PACKER_REQUIRE_X_PEER()                                                                \
    do {                                                                                           \
        if (!on_xcb()) {                                                                           \
            QSKIP("needs a real X server");                                                        \
        }                                                                                          \
        if (x_peer_path.isEmpty()) {                                                               \
            QSKIP("x_peer was not built (no Xlib)");                                               \
        }                                                                                          \
    } while (false)

class drop_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        // Checked first because every path below is built inside this directory.
        QVERIFY(work_.isValid());
        // A script, an icon, a folder and a text file with Chinese names and spaces.
        script_ = work_.filePath(QStringLiteral("我的 脚本.py"));
        // The extension is in capitals so that the icon rows also show that kinds are told apart
        // without regard to case.
        icon_ = work_.filePath(QStringLiteral("图标 LOGO.PNG"));
        folder_ = work_.filePath(QStringLiteral("导出 目录"));
        text_file_ = work_.filePath(QStringLiteral("说明.txt"));
        for (const QString& file : {script_, icon_, text_file_}) {
            QVERIFY(touch(file));
        }
        QVERIFY(QDir().mkpath(folder_));
    }

    // Leaves each test with a shown window, fresh widget pointers and three fields holding a known
    // text. A failure here keeps the test from running.
    void init() {
        tool_.emplace();
        QVERIFY(tool_->valid());
        QVERIFY(tool_->place(tool_place::stand_in));
        root_ = std::make_unique<packing_window>();
        root_->show();
        // The drags go to root_->windowHandle(), which is null until the native window exists, and
        // to positions taken from the laid-out widgets, so the window must be up before a test
        // begins.
        QVERIFY(QTest::qWaitForWindowExposed(root_.get()));
        widgets_ = find_widgets(*root_);
        EXE_PACKER_REQUIRE_WIDGETS(widgets_);
        // A known text rather than an empty field: it tells a field left alone from one that was
        // cleared, and a replaced text from one that had a path inserted into it.
        for (QLineEdit* entry : widgets_.entries) {
            entry->setText(QStringLiteral("typed before"));
        }
    }

    void cleanup() {
        // The window goes before the tool, the reverse of the order in init. From here until the
        // next init the pointers in widgets_ must not be used.
        root_.reset();
        tool_.reset();
    }

    // The row column is the index of the field that should receive the path: 0 for the script, 1
    // for the icon, 2 for the output folder.
    void a_file_beside_the_fields_goes_by_its_kind_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("row"); // -1: refused
        QTest::newRow("script") << QStringLiteral("script") << 0;
        QTest::newRow("icon, upper case") << QStringLiteral("icon") << 1;
        QTest::newRow("folder") << QStringLiteral("folder") << 2;
        QTest::newRow("text file") << QStringLiteral("text") << -1;
    }

    // Tries one kind of file at five places outside the fields; the place must make no difference.
    // A script dropped on the icon's browse button, for example, still has to land in field 0.
    void a_file_beside_the_fields_goes_by_its_kind() {
        QFETCH(QString, item);
        QFETCH(int, row);
        const QString path = path_of(item);
        for (const auto& [where, at] : places_beside_the_fields()) {
            // Needed for each place: a path left by the previous drop would let the next one pass
            // without having done anything.
            init_fields();
            const auto mime = files({path});
            const drag_answer answer = drag_and_drop(*root_->windowHandle(), at, *mime);
            QVERIFY2(answer.accepted_over == (row >= 0), qPrintable(where));
            QVERIFY2(answer.accepted_drop == (row >= 0), qPrintable(where));
            // The action is compared only for an accepted drop; for a refused one the two flags
            // are the whole answer.
            if (row >= 0) {
                QCOMPARE(answer.action, Qt::CopyAction);
            }
            // With row 1 the expected texts are "typed before", the path, "typed before". With row
            // -1 no index matches, so all three fields must be unchanged.
            for (int field = 0; field < 3; ++field) {
                QCOMPARE(text_of(field), field == row ? path : QStringLiteral("typed before"));
            }
        }
    }

    // Twelve drags, four items onto each of three fields. Here the field under the pointer
    // outranks the kind: a folder dropped on field 0 goes there, though beside the fields it would
    // go to field 2.
    void any_file_onto_a_field_fills_that_field() {
        for (int row = 0; row < 3; ++row) {
            for (const QString& item : {QStringLiteral("script"), QStringLiteral("icon"),
                                        QStringLiteral("folder"), QStringLiteral("text")}) {
                init_fields();
                const QString path = path_of(item);
                const auto mime = files({path});
                const drag_answer answer =
                    drag_and_drop(*root_->windowHandle(), centre_of(entry(row)), *mime);
                QVERIFY(answer.accepted_over);
                QVERIFY(answer.accepted_drop);
                QCOMPARE(answer.action, Qt::CopyAction);
                // The whole text replaced, the others untouched.
                for (int field = 0; field < 3; ++field) {
                    QCOMPARE(text_of(field), field == row ? path : QStringLiteral("typed before"));
                }
            }
        }
    }

    // The three drops build on each other without a reset between them, so each expectation
    // includes what the earlier drops left behind.
    void the_first_of_several_files_decides() {
        // The text file has no field of its own, so the drop is refused as a whole; the window
        // must not go on to the script behind it.
        const auto text_then_script = files({text_file_, script_});
        QVERIFY(!drag_and_drop(*root_->windowHandle(), centre_of(*widgets_.labels[0]),
                               *text_then_script)
                     .accepted_drop);
        expect_fields(QStringLiteral("typed before"), QStringLiteral("typed before"),
                      QStringLiteral("typed before"));

        // Only the folder is taken. The script and the icon after it would each have a field, yet
        // those fields must stay as they were.
        const auto folder_then_script = files({folder_, script_, icon_});
        QVERIFY(
            drag_and_drop(*root_->windowHandle(), centre_of(*widgets_.start), *folder_then_script)
                .accepted_drop);
        expect_fields(QStringLiteral("typed before"), QStringLiteral("typed before"), folder_);

        // The same list that was refused over the label is accepted here, since a field takes any
        // file. Field 2 still holds the folder from the drop before.
        QVERIFY(drag_and_drop(*root_->windowHandle(), centre_of(entry(1)), *text_then_script)
                    .accepted_drop);
        expect_fields(QStringLiteral("typed before"), text_file_, folder_);
    }

    void a_source_that_offers_only_a_move_is_refused() {
        // Accepting a move would have the file manager delete the file after the drop.
        const auto mime = files({script_});
        // The default actions are overridden with a move alone, so there is no copy for the window
        // to choose.
        const drag_answer answer =
            drag_and_drop(*root_->windowHandle(), centre_of(entry(0)), *mime, Qt::MoveAction);
        QVERIFY(!answer.accepted_over);
        QVERIFY(!answer.accepted_drop);
        QCOMPARE(text_of(0), QStringLiteral("typed before"));
        // A link is as good as a copy: only the name is taken.
        QVERIFY(drag_and_drop(*root_->windowHandle(), centre_of(entry(0)), *mime, Qt::LinkAction)
                    .accepted_drop);
        QCOMPARE(text_of(0), script_);
    }

    void text_dragged_into_a_field_is_inserted_as_before() {
        QMimeData text;
        text.setText(QStringLiteral("文字 /not/a/url.py"));
        // Cleared because text is inserted at the drop position rather than replacing the content;
        // starting empty makes the result exactly the dragged text.
        QLineEdit& field = entry(2);
        field.setText(QString());
        const drag_answer answer = drag_and_drop(*root_->windowHandle(), centre_of(field), text);
        QVERIFY(answer.accepted_drop);
        QCOMPARE(field.text(), QStringLiteral("文字 /not/a/url.py"));
        // Beside the fields text is refused, as it always was.
        const drag_answer beside =
            drag_and_drop(*root_->windowHandle(), centre_of(*widgets_.labels[2]), text);
        QVERIFY(!beside.accepted_over);
        QVERIFY(!beside.accepted_drop);
        // A link to a web page is no file: the field takes its text, if any, as before.
        QMimeData link;
        // The URL ends in .py but is not a local file, so its ending must not get it treated as a
        // script: the field takes the text, and the label refuses it.
        link.setUrls({QUrl(QStringLiteral("https://example.org/app.py"))});
        link.setText(QStringLiteral("https://example.org/app.py"));
        field.setText(QString());
        QVERIFY(drag_and_drop(*root_->windowHandle(), centre_of(field), link).accepted_drop);
        QCOMPARE(field.text(), QStringLiteral("https://example.org/app.py"));
        QVERIFY(!drag_and_drop(*root_->windowHandle(), centre_of(*widgets_.labels[0]), link)
                     .accepted_drop);
    }

    // The drops are made from a callback while the tool is held, and their answers are stored and
    // checked after the run. A QVERIFY inside the callback would return from the lambda only, and
    // would skip the release below it.
    void every_drop_is_refused_while_the_tool_runs() {
        // The stand-in runs until the test has tried its drops.
        tool_->report_pids();
        tool_->hold_until_released();
        widgets_.entries[0]->setText(QStringLiteral("a.py"));
        widgets_.entries[2]->setText(QStringLiteral("out"));

        bool probed = false;
        bool released = false;
        std::vector<drag_answer> answers;
        QString peer_report;
        // Set up before the click, and checked with watching(), so that the pid file cannot appear
        // unnoticed.
        const on_file_appearing running(tool_->pid_path(), [&] {
            probed = true;
            const auto script = files({script_});
            answers.push_back(drag_and_drop(*root_->windowHandle(), centre_of(entry(0)), *script));
            answers.push_back(
                drag_and_drop(*root_->windowHandle(), centre_of(*widgets_.labels[0]), *script));
            if (on_xcb() && !x_peer_path.isEmpty()) {
                peer_report = x_drop({centre_of(entry(1))}, {script_});
            }
            // Comes last in the callback: the tool must still be running for every drop above, and
            // without the release it would stay held.
            released = tool_->release();
        });
        QVERIFY(running.watching());
        const auto boxes =
            boxes_shown_by([this] { QTest::mouseClick(widgets_.start, Qt::LeftButton); });
        // Guards the loop below, which would pass on an empty list of answers if the callback had
        // never run.
        QVERIFY(probed);
        QVERIFY(released);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        for (const drag_answer& answer : answers) {
            QVERIFY(!answer.accepted_over);
            QVERIFY(!answer.accepted_drop);
        }
        if (on_xcb() && !x_peer_path.isEmpty()) {
            // One position gives one status line. A refused peer leaves instead of dropping, so
            // there is no "dropped" line.
            QCOMPARE(peer_report, QStringLiteral("status 0 none\nleft\n"));
        }
        expect_fields(QStringLiteral("a.py"), QStringLiteral("typed before"),
                      QStringLiteral("out"));

        // And taken again once the run is over.
        const auto script = files({script_});
        QVERIFY(drag_and_drop(*root_->windowHandle(), centre_of(entry(1)), *script).accepted_drop);
        QCOMPARE(text_of(1), script_);
    }

    // For "entry0" and "entry1" the last character is the field's index. The last two rows pair a
    // field with a file of another kind, to show that the field decides there too.
    void a_drop_from_another_x_client_data() {
        QTest::addColumn<QString>("place"); // a widget's name, or "empty"
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("row"); // -1: refused
        QTest::newRow("script onto a label") << QStringLiteral("label") << "script" << 0;
        QTest::newRow("icon onto a browse button") << QStringLiteral("browse") << "icon" << 1;
        QTest::newRow("folder onto the empty area") << QStringLiteral("empty") << "folder" << 2;
        QTest::newRow("text file onto a label") << QStringLiteral("label") << "text" << -1;
        QTest::newRow("folder onto the script field") << QStringLiteral("entry0") << "folder" << 0;
        QTest::newRow("text file onto the icon field") << QStringLiteral("entry1") << "text" << 1;
    }

    void a_drop_from_another_x_client() {
        EXE_PACKER_REQUIRE_X_PEER();
        QFETCH(QString, place);
        QFETCH(QString, item);
        QFETCH(int, row);
        QPoint at = centre_of(*widgets_.labels[0]);
        if (place == QLatin1String("browse")) {
            at = centre_of(*widgets_.browse[1]);
        } else if (place == QLatin1String("empty")) {
            // Four pixels in from the bottom right corner, inside the window and clear of its
            // widgets.
            at = QPoint(root_->width() - 4, root_->height() - 4);
        } else if (place.startsWith(QLatin1String("entry"))) {
            at = centre_of(entry(place.back().digitValue()));
        }
        // A point outside would send the drop to something else on the screen, and the mismatch in
        // the report would not say why.
        QVERIFY2(root_->rect().contains(at),
                 qPrintable(QStringLiteral("(%1, %2) lies outside the window of %3 x %4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(root_->width())
                                .arg(root_->height())));
        // Over the last label first, then to the place: the target answers each move.
        const QString report = x_drop({centre_of(*widgets_.labels[2]), at}, {path_of(item)});
        const QString answer = row >= 0 ? QStringLiteral("status 1 XdndActionCopy\n")
                                        : QStringLiteral("status 0 none\n");
        // The first position is a label, where the kind decides, so only the text file is refused
        // there. A text file bound for the icon field thus expects "status 0 none", then "status 1
        // XdndActionCopy", then "dropped 1 XdndActionCopy".
        const QString first = item == QLatin1String("text")
                                  ? QStringLiteral("status 0 none\n")
                                  : QStringLiteral("status 1 XdndActionCopy\n");
        // Unlike drag_and_drop, the peer does not drop after a refusal, so a refused row ends with
        // "left".
        const QString end =
            row >= 0 ? QStringLiteral("dropped 1 XdndActionCopy\n") : QStringLiteral("left\n");
        QCOMPARE(report, first + answer + end);
        for (int field = 0; field < 3; ++field) {
            QCOMPARE(text_of(field), field == row ? path_of(item) : QStringLiteral("typed before"));
        }
    }

    void text_from_another_x_client_goes_into_a_field() {
        EXE_PACKER_REQUIRE_X_PEER();
        QLineEdit& field = entry(0);
        field.setText(QString());
        const QString report = x_drop({centre_of(field)}, {}, QStringLiteral("拖来的 文字"));
        // The report ends in a newline, so section -1 is empty and -2 is the last line. Its first
        // two words are compared, which leaves the action open: "dropped 1 XdndActionCopy" becomes
        // "dropped 1".
        QCOMPARE(report.section(QLatin1Char('\n'), -2, -2).section(QLatin1Char(' '), 0, 1),
                 QStringLiteral("dropped 1"));
        QCOMPARE(field.text(), QStringLiteral("拖来的 文字"));
    }

    void a_build_that_ends_behind_another_window_asks_for_attention() {
        EXE_PACKER_REQUIRE_X_PEER();
        QWidget other;
        other.setWindowTitle(QStringLiteral("另一个窗口"));
        other.resize(200, 100);
        other.move(600, 400);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        // The precondition of the test: the request is expected only because the user is in the
        // other window when the build ends.
        QVERIFY(!root_->isActiveWindow());

        const QStringList requests = attention_requests_of_a_run();
        // Comparing the whole list also shows that there was exactly one request. The window id is
        // written in hexadecimal without padding, to match the watcher's line.
        QCOMPARE(
            requests,
            QStringList{
                QStringLiteral("attention 0x%1 Python 转 EXE 打包器").arg(root_->winId(), 0, 16)});
        // Carried out by the stand-in window manager: what a real one shows the user.
        QVERIFY(net_wm_state_of(root_->winId()).contains("_NET_WM_STATE_DEMANDS_ATTENTION"));
    }

    // The counterpart of the test before: the same run with the window active must give an empty
    // list.
    void a_build_that_ends_in_front_asks_for_nothing() {
        EXE_PACKER_REQUIRE_X_PEER();
        root_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root_.get()));
        QCOMPARE(attention_requests_of_a_run(), QStringList());
    }

private:
    // Runs the stand-in window manager's attention watch around one successful run; the
    // requests it saw before the result box was mapped.
    QStringList attention_requests_of_a_run() {
        // The number is raised once per helper process and shared with x_drop, so a file left by
        // an earlier run in work_ cannot be mistaken for a new one. The result path reuses the
        // number just taken.
        const QString ready = work_.filePath(QStringLiteral("ready-%1").arg(++peers_));
        const QString result = work_.filePath(QStringLiteral("result-%1").arg(peers_));
        QProcess watcher;
        watcher.setProcessChannelMode(QProcess::ForwardedChannels);
        watcher.start(x_peer_path, {QStringLiteral("attention"), QStringLiteral("--ready"), ready,
                                    QStringLiteral("--until-mapped"), QStringLiteral("成功"),
                                    QStringLiteral("--result"), result});
        // The click has to wait for the ready file; a watcher still starting up could miss the
        // request.
        if (!watcher.waitForStarted() || !wait_for_file(ready)) {
            // This method returns a list, so it cannot use QVERIFY. Failures come back as a text
            // that equals neither an empty list nor a real request, and the caller's comparison
            // prints it.
            return {QStringLiteral("the watcher did not start")};
        }
        widgets_.entries[0]->setText(QStringLiteral("a.py"));
        widgets_.entries[2]->setText(QStringLiteral("out"));
        bool report_read = false;
        QStringList requests;
        const auto boxes =
            boxes_shown_by([this] { QTest::mouseClick(widgets_.start, Qt::LeftButton); },
                           [&](QWidget&, const shown_box&) {
                               report_read = wait_for_file(result);
                               requests =
                                   read_text(result).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                           });
        watcher.waitForFinished();
        // The order of the conditions matters: isEmpty protects takeLast, which also removes the
        // closing line. A report of "end" alone becomes an empty list, meaning no request, while
        // one without "end" counts as incomplete.
        if (boxes.size() != 1 || boxes[0].text != QStringLiteral("打包成功！") || !report_read ||
            requests.isEmpty() || requests.takeLast() != QLatin1String("end")) {
            return {QStringLiteral("no report: ") + requests.join(QLatin1Char('|'))};
        }
        return requests;
    }

    QByteArrayList net_wm_state_of(WId window) {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                              QStringLiteral("_NET_WM_STATE")});
        xprop.waitForFinished();
        // Splits the output into words. With that single state set, the words are the property
        // name with its type, the equals sign and the state, which the caller looks for. If xprop
        // cannot run, there is no output and the search fails.
        return xprop.readAllStandardOutput().trimmed().split(' ');
    }

    // Drags paths (or text) from another X client over the given window positions in turn,
    // dropping at the last; the peer's report of the window's answers.
    QString x_drop(const QList<QPoint>& path, const QStringList& paths, const QString& text = {}) {
        const QString result = work_.filePath(QStringLiteral("drop-%1").arg(++peers_));
        QStringList arguments{QStringLiteral("drop"), QStringLiteral("--result"), result};
        // With text given, the callers pass no paths.
        if (!text.isEmpty()) {
            arguments << QStringLiteral("--text") << text;
        }
        for (const QPoint& at : path) {
            // The peer is a separate client and knows only screen positions. With the window's
            // contents at (100, 50), the point (10, 20) becomes "110,70".
            const QPoint global = root_->mapToGlobal(at);
            arguments << QStringLiteral("%1,%2").arg(global.x()).arg(global.y());
        }
        // Separates the positions from the URLs that follow.
        arguments << QStringLiteral("--");
        for (const QString& file : paths) {
            // The encoded form is plain ASCII, with spaces and Chinese characters percent-encoded,
            // so fromLatin1 loses nothing.
            arguments << QString::fromLatin1(QUrl::fromLocalFile(file).toEncoded());
        }
        QProcess peer;
        peer.setProcessChannelMode(QProcess::ForwardedChannels);
        peer.start(x_peer_path, arguments);
        if (!peer.waitForStarted()) {
            return QStringLiteral("x_peer did not start");
        }
        // The window answers from this event loop while the peer drags.
        QSignalSpy finished(&peer, &QProcess::finished);
        // A blocking waitForFinished would stop the window from answering the peer. After 20
        // seconds without an end, the message returned here fails the caller's comparison.
        if (!finished.wait(20000)) {
            return QStringLiteral("x_peer did not end");
        }
        return read_text(result);
    }

    // Turns the item names of the data tables into paths. Any name other than the first three
    // gives the text file.
    [[nodiscard]] QString path_of(const QString& item) const {
        if (item == QLatin1String("script")) {
            return script_;
        }
        if (item == QLatin1String("icon")) {
            return icon_;
        }
        if (item == QLatin1String("folder")) {
            return folder_;
        }
        return text_file_;
    }

    [[nodiscard]] std::vector<std::pair<QString, QPoint>> places_beside_the_fields() const {
        // The browse button is the one of the icon row, and the corner lies four pixels inside the
        // window, on no widget.
        return {
            {QStringLiteral("first label"), centre_of(*widgets_.labels[0])},
            {QStringLiteral("last label"), centre_of(*widgets_.labels[2])},
            {QStringLiteral("a browse button"), centre_of(*widgets_.browse[1])},
            {QStringLiteral("the start button"), centre_of(*widgets_.start)},
            {QStringLiteral("the empty corner"), QPoint(root_->width() - 4, root_->height() - 4)}};
    }

    // The result is in window coordinates, as drag_and_drop expects and as x_drop converts
    // further. The widget must be a descendant of root_, which mapTo requires.
    [[nodiscard]] QPoint centre_of(const QWidget& widget) const {
        return widget.mapTo(root_.get(), widget.rect().center());
    }

    // row must be 0, 1 or 2; it is not checked. The -1 of the data tables means refused and must
    // not get here.
    [[nodiscard]] QLineEdit& entry(int row) const {
        return *widgets_.entries[static_cast<std::size_t>(row)];
    }
    [[nodiscard]] QString text_of(int row) const { return entry(row).text(); }

    void init_fields() {
        for (QLineEdit* field : widgets_.entries) {
            field->setText(QStringLiteral("typed before"));
        }
    }

    // A failed QCOMPARE returns from this helper only: the test is marked as failed, but its
    // remaining lines still run.
    void expect_fields(const QString& py_file, const QString& icon_file,
                       const QString& output_dir) {
        QCOMPARE(text_of(0), py_file);
        QCOMPARE(text_of(1), icon_file);
        QCOMPARE(text_of(2), output_dir);
    }

    // Lives as long as the test object and removes its directory when destroyed.
    QTemporaryDir work_;
    QString script_;
    QString icon_;
    QString folder_;
    QString text_file_;
    // Never reset between tests, because work_ is not emptied between them either.
    int peers_ = 0;
    // Optional so that each test can build a new one. Declared before root_, so on destruction too
    // the window goes first.
    std::optional<stand_in> tool_;
    std::unique_ptr<main_window> root_;
    // Plain pointers to widgets that root_ owns, looked up again in each init.
    window_widgets widgets_;
};

// Supplies main with a QApplication, which the widgets need. The .moc file is included because the
// Q_OBJECT class is defined in a source file.
QTEST_MAIN(drop_test)

#include "drop_test.moc"
