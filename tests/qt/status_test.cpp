// A build you can follow: while the tool runs, the status line under the start button shows
// 正在打包…, the time since the press and the line the tool wrote last. Each time the line is
// painted, the test reads it as a screen reader does (its accessible interface) and from the
// label. The stand-in writes its report piece by piece, each piece once the test has seen the
// last one painted: no test here waits on the clock, only on what the window shows.
#include "stand_in.h"
#include "text_history.h"
#include "window_finder.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStringEncoder>
#include <QTest>
#include <functional>
#include <langinfo.h>
#include <optional>
#include <vector>

using namespace exe_packer::qt::testing;

namespace {

const QString clock_prefix = QStringLiteral("正在打包… ");

// What the status line showed at one of its paints.
struct status_sample {
    QString accessible;   // as a screen reader reads it
    QString shown;        // the label's own text
    bool fits = false;    // its text inside its row, its row inside the window
    QSize window;         // the window's size then
    bool focused = false; // the status line had the focus
    qint64 test_ms = 0;   // the test's own time since the press
};

// The clock and the tool's line of a status text; nullopt for any other text (the empty one).
struct status_parts {
    int seconds;
    QString latest;
};

std::optional<status_parts> parse(const QString& shown) {
    if (!shown.startsWith(clock_prefix)) {
        return std::nullopt;
    }
    const qsizetype clock_end = shown.indexOf(QStringLiteral("  "), clock_prefix.size());
    if (clock_end < 0) {
        return std::nullopt;
    }
    int seconds = 0;
    for (const QString& part :
         shown.mid(clock_prefix.size(), clock_end - clock_prefix.size()).split(QLatin1Char(':'))) {
        bool number = false;
        seconds = seconds * 60 + part.toInt(&number);
        if (!number) {
            return std::nullopt;
        }
    }
    return status_parts{seconds, shown.mid(clock_end + 2)};
}

// Records what the status line shows each time it is painted with a text it did not show at
// its last paint, and hands each to on_change, from the paint.
class status_watch final : public QObject {
public:
    status_watch(QLabel& line, QWidget& root, std::function<void(const status_sample&)> on_change)
        : line_(line), root_(root), on_change_(std::move(on_change)) {
        line_.installEventFilter(this);
        clock_.start();
    }
    status_watch(const status_watch&) = delete;
    status_watch& operator=(const status_watch&) = delete;
    status_watch(status_watch&&) = delete;
    status_watch& operator=(status_watch&&) = delete;
    ~status_watch() override { line_.removeEventFilter(this); }

    [[nodiscard]] const std::vector<status_sample>& samples() const { return samples_; }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == &line_ && event->type() == QEvent::Paint &&
            (samples_.empty() || samples_.back().shown != line_.text())) {
            record();
        }
        return QObject::eventFilter(target, event);
    }

private:
    void record() {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&line_);
        const QFontMetrics metrics = line_.fontMetrics();
        const QString shown = line_.text();
        status_sample sample{
            accessible != nullptr ? accessible->text(QAccessible::Name) : QString(),
            shown,
            metrics.horizontalAdvance(shown) <= line_.contentsRect().width() &&
                metrics.boundingRect(shown).height() <= line_.contentsRect().height() &&
                root_.rect().contains(line_.geometry()),
            root_.size(),
            line_.hasFocus() || QApplication::focusWidget() == &line_,
            clock_.elapsed()};
        samples_.push_back(sample);
        on_change_(samples_.back());
    }

    QLabel& line_;
    QWidget& root_;
    std::function<void(const status_sample&)> on_change_;
    QElapsedTimer clock_;
    std::vector<status_sample> samples_;
};

QByteArray locale_codeset() {
    return {::nl_langinfo(CODESET)};
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// One piece of the tool's report and the line it makes the status line show.
struct step {
    QByteArray piece;
    QString latest;
};

} // namespace

Q_DECLARE_METATYPE(step)
Q_DECLARE_METATYPE(exe_packer::qt::testing::tool_place)

class status_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFile::exists(stand_in::program())); }

    void init() {
        tool_.emplace();
        QVERIFY(tool_->valid());
        QVERIFY(tool_->place(tool_place::stand_in));
        window_.emplace();
        QVERIFY(window_->ready());
        line_ = find_status_line(window_->root());
        QVERIFY(line_ != nullptr);
        window_->type_fields(typed);
        first_size_ = window_->root().size();
    }

    void cleanup() {
        window_.reset();
        tool_.reset();
    }

    // Each piece the tool writes is shown while it is the latest; then the success box, over an
    // empty status line.
    void shows_the_tools_latest_line_data() {
        QTest::addColumn<QByteArray>("codeset"); // the locale the row holds in; empty: any
        QTest::addColumn<QList<step>>("steps");
        QTest::addColumn<QStringList>("also_allowed"); // what a read cut elsewhere may show
        QTest::addColumn<bool>("a_second_apart");

        QTest::newRow("three lines a second apart")
            << QByteArray()
            << QList<step>{{"4100 INFO: Building PYZ\n", QStringLiteral("4100 INFO: Building PYZ")},
                           {"4200 INFO: Building PKG\n", QStringLiteral("4200 INFO: Building PKG")},
                           {"4300 INFO: Building EXE\n", QStringLiteral("4300 INFO: Building EXE")}}
            << QStringList() << true;
        QTest::newRow("a line still being written")
            << QByteArray()
            << QList<step>{{"4100 INFO: Build", QStringLiteral("4100 INFO: Build")},
                           {"ing EXE\n", QStringLiteral("4100 INFO: Building EXE")}}
            << QStringList() << false;
        QTest::newRow("progress redrawn with carriage returns")
            << QByteArray()
            << QList<step>{{utf8(QStringLiteral("进度 10%\r进度 20%\r进度 30%")),
                            QStringLiteral("进度 30%")},
                           {utf8(QStringLiteral("\r进度 40%\r")), QStringLiteral("进度 40%")}}
            << QStringList{QStringLiteral("进度 10%"), QStringLiteral("进度 20%")} << false;
        QTest::newRow("invalid bytes")
            << QByteArray() << QList<step>{{"abc\xFF def\n", QStringLiteral("abc\uFFFD def")}}
            << QStringList() << false;
        QTest::newRow("escape sequences removed, markup as written")
            << QByteArray()
            << QList<step>{{"\x1b]0;pyinstaller\x07\x1b[1;31m<b>bold</b>\x1b[0m\t&amp;\n",
                            QStringLiteral("<b>bold</b> &amp;")}}
            << QStringList() << false;
        // Short enough for the row beside the progress bar, which would shorten it with "…".
        QTest::newRow("controls and bidirectional controls as U+FFFD")
            << QByteArray()
            << QList<step>{{"bell\x07 a\xE2\x80\xAEgnp.exe\x1b\n",
                            QStringLiteral("bell\uFFFD a\uFFFDgnp.exe\uFFFD")}}
            << QStringList() << false;
        // Lines of zero-width characters or of escape sequences alone show nothing: the line
        // before them stays.
        QTest::newRow("lines that show nothing keep the last")
            << QByteArray()
            << QList<step>{{"4100 INFO: Building EXE\n\xE2\x80\x8B\xE2\x80\x8D\xEF\xBB\xBF\n",
                            QStringLiteral("4100 INFO: Building EXE")},
                           {"\x1b[0m\x1b[K\n\xE3\x80\x80\n4200 INFO: done\n",
                            QStringLiteral("4200 INFO: done")}}
            << QStringList() << false;
        // Read so far, "ESC [3" would show as "[3" had it no end yet.
        QTest::newRow("an escape sequence cut between two writes")
            << QByteArray()
            << QList<step>{{"4100 INFO: Build\x1b[3", QStringLiteral("4100 INFO: Build")},
                           {"2ming\x1b[0m\n", QStringLiteral("4100 INFO: Building")}}
            << QStringList() << false;
        // The read ends inside 中: it waits for its last byte, in any locale, GB18030 too.
        QTest::newRow("a character cut between two writes")
            << QByteArray()
            << QList<step>{{"打包\xE4\xB8", QStringLiteral("打包")},
                           {"\xAD\n", QStringLiteral("打包中")}}
            << QStringList() << false;
        // An older Python on a Chinese desktop writes the locale's encoding; each line is
        // decoded on its own.
        QTest::newRow("a GB18030 line, then a UTF-8 one")
            << QByteArray("GB18030")
            << QList<step>{{QStringEncoder("GB18030").encode(
                                QStringLiteral("正在生成可执行文件\n")),
                            QStringLiteral("正在生成可执行文件")},
                           {utf8(QStringLiteral("打包完成\n")), QStringLiteral("打包完成")}}
            << QStringList() << false;
    }

    void shows_the_tools_latest_line() {
        QFETCH(QByteArray, codeset);
        QFETCH(QList<step>, steps);
        QFETCH(QStringList, also_allowed);
        QFETCH(bool, a_second_apart);
        if (!codeset.isEmpty() && locale_codeset() != codeset) {
            QSKIP("a report in the encoding of another locale");
        }
        QList<QByteArray> pieces;
        for (const step& next : steps) {
            pieces.append(next.piece);
        }
        QVERIFY(tool_->pace_standard_error(pieces));
        tool_->hold_until_released();

        // The next piece goes once the last one is shown (and, a second apart, once the clock
        // has turned since it first showed); the tool ends once the last one is shown.
        qsizetype released = 0;
        std::optional<int> shown_since;
        bool ended = false;
        const status_watch watch(*line_, window_->root(), [&](const status_sample& sample) {
            const auto parts = parse(sample.shown);
            if (!parts || ended) {
                return;
            }
            if (released == 0) {
                released = tool_->release_piece(0) ? 1 : -1;
                return;
            }
            if (released < 0 || parts->latest != steps[released - 1].latest) {
                return;
            }
            if (!shown_since) {
                shown_since = parts->seconds;
            }
            if (a_second_apart && parts->seconds == *shown_since) {
                return;
            }
            shown_since.reset();
            if (released < steps.size()) {
                released = tool_->release_piece(released) ? released + 1 : -1;
            } else {
                ended = tool_->release();
            }
        });

        QString status_under_box = QStringLiteral("unread");
        const auto boxes = press_start(status_under_box);

        QVERIFY(ended);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        QCOMPARE(status_under_box, QString());
        QCOMPARE(line_->text(), QString());
        QCOMPARE(window_->fields(), typed);

        // Every line, in order, while it was the latest; nothing else from the tool.
        QStringList lines{QString()};
        int last_second = 0;
        const std::vector<status_sample>& seen = watch.samples();
        QVERIFY(!seen.empty());
        for (std::size_t index = 0; index < seen.size(); ++index) {
            const status_sample& sample = seen[index];
            expect_well_shown(sample);
            const auto parts = parse(sample.shown);
            if (!parts) {
                // Only the end of the run empties the line.
                QCOMPARE(sample.shown, QString());
                QCOMPARE(index, seen.size() - 1);
                continue;
            }
            QVERIFY2(parts->seconds >= last_second, qPrintable(sample.shown));
            // Never ahead of the time that has passed.
            QVERIFY2(parts->seconds <= sample.test_ms / 1000, qPrintable(sample.shown));
            last_second = parts->seconds;
            if (!also_allowed.contains(parts->latest) && parts->latest != lines.last()) {
                lines.append(parts->latest);
            }
        }
        QStringList expected{QString()};
        for (const step& next : steps) {
            expected.append(next.latest);
        }
        QCOMPARE(lines, expected);
        // The clock counted up: each line stayed while it turned.
        if (a_second_apart) {
            QVERIFY(last_second >= static_cast<int>(steps.size()));
        }
    }

    // A line of 10,000 characters that has no line end yet: its start shows, elided at the end
    // of the row, and the clock stays whole.
    void shows_a_long_unfinished_line_elided() {
        const QString words = QStringLiteral("4100 INFO: 正在分析 ");
        QString long_line = words;
        while (long_line.size() < 10'000) {
            long_line += QStringLiteral("module_%1 ").arg(long_line.size());
        }
        long_line.truncate(10'000);
        QVERIFY(tool_->pace_standard_error({utf8(long_line)}));
        tool_->hold_until_released();

        bool released = false;
        bool ended = false;
        const status_watch watch(*line_, window_->root(), [&](const status_sample& sample) {
            const auto parts = parse(sample.shown);
            if (!parts) {
                return;
            }
            if (!released) {
                released = tool_->release_piece(0);
            } else if (!parts->latest.isEmpty() && !ended) {
                ended = tool_->release();
            }
        });
        QString status_under_box;
        const auto boxes = press_start(status_under_box);
        QVERIFY(ended);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(status_under_box, QString());

        std::optional<status_parts> long_one;
        for (const status_sample& sample : watch.samples()) {
            expect_well_shown(sample);
            if (const auto parts = parse(sample.shown); parts && !parts->latest.isEmpty()) {
                long_one = parts;
            }
        }
        QVERIFY(long_one.has_value());
        QVERIFY2(long_one->latest.endsWith(QChar(0x2026)), qPrintable(long_one->latest));
        const QString kept = long_one->latest.chopped(1);
        QVERIFY(kept.size() > words.size());
        QVERIFY2(long_line.startsWith(kept), qPrintable(kept));
    }

    // Whatever the end of the run, the status line is empty by the time its box shows: also when
    // the tool could not be started at all, and the run failed before it began.
    void is_empty_before_every_box_data() {
        QTest::addColumn<tool_place>("where");
        QTest::addColumn<QByteArray>("crash");
        QTest::addColumn<QString>("box_start");
        QTest::newRow("exit 1") << tool_place::stand_in << QByteArray()
                                << QStringLiteral("打包失败！");
        QTest::newRow("a crash") << tool_place::stand_in << QByteArray("segv")
                                 << QStringLiteral("打包失败！");
        QTest::newRow("not found")
            << tool_place::missing << QByteArray() << QStringLiteral("发生错误：");
    }

    void is_empty_before_every_box() {
        QFETCH(tool_place, where);
        QFETCH(QByteArray, crash);
        QFETCH(QString, box_start);
        QVERIFY(tool_->place(where));
        QVERIFY(tool_->pace_standard_error({"4100 INFO: Building EXE\n"}));
        tool_->set("STAND_IN_EXIT", "1");
        if (!crash.isEmpty()) {
            tool_->set("STAND_IN_CRASH", crash);
        }
        bool released = false;
        const status_watch watch(*line_, window_->root(), [&](const status_sample& sample) {
            if (parse(sample.shown) && !released) {
                released = tool_->release_piece(0);
            }
        });
        QString status_under_box = QStringLiteral("unread");
        const auto boxes = press_start(status_under_box);
        QCOMPARE(boxes.size(), std::size_t{1});
        QVERIFY2(boxes[0].text.startsWith(box_start), qPrintable(boxes[0].text));
        QCOMPARE(status_under_box, QString());
        QVERIFY(!watch.samples().empty());
        QCOMPARE(watch.samples().back().accessible, QString());
        QCOMPARE(window_->fields(), typed);
    }

    // A tool that ends at once after its last step began, long before the line's pause is over:
    // that step is on the line all the same, before the line empties for the box.
    void shows_the_last_step_however_soon_the_tool_ends() {
        QVERIFY(
            tool_->pace_standard_error({"5230 INFO: checking PKG\n", "6310 INFO: checking EXE\n"}));
        const QString third = QStringLiteral("第 3/4 步 打包文件");
        qsizetype released = 0;
        const status_watch watch(*line_, window_->root(), [&](const status_sample& sample) {
            if (released == 0 && parse(sample.shown)) {
                released = tool_->release_piece(0) ? 1 : -1;
            } else if (released == 1 && sample.shown.contains(third)) {
                // The tool writes its last step and ends, as soon as it sees this.
                released = tool_->release_piece(1) ? 2 : -1;
            }
        });
        text_history history(*line_);
        QString status_under_box = QStringLiteral("unread");
        const auto boxes = press_start(status_under_box);
        QCOMPARE(released, 2);
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        QCOMPARE(status_under_box, QString());
        QStringList steps;
        const QStringList texts = history.texts();
        for (const QString& text : texts) {
            const qsizetype step = text.indexOf(QStringLiteral("第 "));
            const QString shown = step < 0 ? QString() : text.mid(step, third.size());
            if (!shown.isEmpty() && (steps.isEmpty() || steps.back() != shown)) {
                steps.append(shown);
            }
        }
        QCOMPARE(steps, (QStringList{third, QStringLiteral("第 4/4 步 生成程序")}));
        QCOMPARE(texts.back(), QString());
    }

private:
    // Read the same by a screen reader as on the screen, whole, in a window of its first size,
    // and never focused.
    void expect_well_shown(const status_sample& sample) {
        QCOMPARE(sample.accessible, sample.shown);
        QVERIFY2(sample.fits, qPrintable(sample.shown));
        QCOMPARE(sample.window, first_size_);
        QVERIFY(!sample.focused);
    }

    // Presses the start button; status_under_box receives what the status line held, on the
    // screen and for a screen reader alike, while the (first) box was open.
    std::vector<shown_box> press_start(QString& status_under_box) {
        return window_->press_start([&](QWidget&, const shown_box&) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line_);
            const QString read =
                accessible != nullptr ? accessible->text(QAccessible::Name) : QStringLiteral("?");
            status_under_box = read == line_->text() ? read : QStringLiteral("differs");
        });
    }

    inline static const field_texts typed{QStringLiteral("a.py"), QString(), QStringLiteral("out")};
    std::optional<stand_in> tool_;
    std::optional<window_under_test> window_;
    QLabel* line_ = nullptr;
    QSize first_size_;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    status_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "status_test.moc"
