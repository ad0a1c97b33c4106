// A whole build as the window shows it: the stand-in replays a real log of the tool at the
// tool's pace (sped up a few times), and the test records every change of the status line (at
// its paints) and of the progress bar (its valueChanged signal). The stand-in holds before
// each line that begins a step, and at its end, until the test has seen the step before
// painted, so that no step can fall between two redraws however slow the machine is.
#include "stand_in.h"
#include "window_finder.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <optional>
#include <vector>

using namespace exe_packer::qt::testing;

namespace {

const QString clock_prefix = QStringLiteral("正在打包… ");
const QStringList all_steps{
    QStringLiteral("第 1/4 步 分析依赖"), QStringLiteral("第 2/4 步 收集模块"),
    QStringLiteral("第 3/4 步 打包文件"), QStringLiteral("第 4/4 步 生成程序")};

// The step a status text shows, with its name if it has one; empty before the first.
QString step_in(const QString& shown) {
    static const QRegularExpression step(QStringLiteral("  (第 \\d/4 步(?: [^ ]+)?)(?:  |$)"));
    const QRegularExpressionMatch match = step.match(shown);
    return match.hasMatch() ? match.captured(1) : QString();
}

// What the status line showed at a paint with a new text, and the bar beside it then.
struct line_sample {
    QString shown;
    int bar_value = 0;
    bool bar_visible = false;
    QString bar_heard; // the bar's name and value as a screen reader gets them
};

// "已完成 N%, <value>" as a screen reader reads the bar, or "unread".
QString heard(QWidget& bar) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&bar);
    if (accessible == nullptr || accessible->valueInterface() == nullptr) {
        return QStringLiteral("unread");
    }
    return accessible->text(QAccessible::Name) + QStringLiteral(", ") +
           accessible->valueInterface()->currentValue().toString();
}

// One change of the bar's value, and whether the bar was shown when it changed.
struct bar_change {
    int value = 0;
    bool visible = false;
};

// Calls on_paint with each new text the line is painted with.
class paint_watch final : public QObject {
public:
    paint_watch(QLabel& line, std::function<void(const QString&)> on_paint)
        : line_(line), on_paint_(std::move(on_paint)) {
        line_.installEventFilter(this);
    }
    paint_watch(const paint_watch&) = delete;
    paint_watch& operator=(const paint_watch&) = delete;
    paint_watch(paint_watch&&) = delete;
    paint_watch& operator=(paint_watch&&) = delete;
    ~paint_watch() override { line_.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == &line_ && event->type() == QEvent::Paint && line_.text() != last_) {
            last_ = line_.text();
            on_paint_(last_);
        }
        return QObject::eventFilter(target, event);
    }

private:
    QLabel& line_;
    std::function<void(const QString&)> on_paint_;
    QString last_;
};

// Lets the stand-in write each step's line (hold<n>.go) once the status line shows the run, then
// each step before it; after the last step, its end.
class step_release {
public:
    explicit step_release(QString hold) : hold_(std::move(hold)) {}

    void after(const QString& shown) {
        const QString step = step_in(shown);
        const bool due = released_ == 0
                             ? shown.startsWith(clock_prefix)
                             : released_ <= all_steps.size() && step == all_steps[released_ - 1];
        // A step shown otherwise fails the test: the rest goes through at once.
        const bool astray = !step.isEmpty() && !all_steps.contains(step);
        while ((due || astray) && released_ <= all_steps.size()) {
            QFile go(hold_ + QString::number(released_) + QStringLiteral(".go"));
            failed_ = failed_ || !go.open(QIODevice::WriteOnly);
            ++released_;
            if (!astray) {
                break;
            }
        }
    }
    [[nodiscard]] bool failed() const { return failed_; }

private:
    QString hold_;
    qsizetype released_ = 0;
    bool failed_ = false;
};

} // namespace

class replayed_build_test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(QFile::exists(stand_in::program())); }

    void shows_each_step_and_a_bar_that_never_goes_back_data() {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QByteArray>("speed");
        QTest::newRow("PyInstaller 6, tkinter, 10.7 s")
            << QStringLiteral("linux-tkinter-fresh.log") << QByteArray("4");
        QTest::newRow("PyInstaller 5, one line, 16.5 s")
            << QStringLiteral("linux-pyinstaller5-hello-fresh.log") << QByteArray("6");
    }

    void shows_each_step_and_a_bar_that_never_goes_back() {
        QFETCH(QString, log);
        QFETCH(QByteArray, speed);
        stand_in tool;
        QVERIFY(tool.valid());
        QVERIFY(tool.place(tool_place::stand_in));
        const QString log_path = QDir(QStringLiteral(EXE_PACKER_TOOL_LOGS)).filePath(log);
        QVERIFY2(QFile::exists(log_path), qPrintable(log_path));
        const QString hold = tool.file(QStringLiteral("hold"));
        replay(tool, log_path, speed, hold);

        window_under_test window;
        QVERIFY(window.ready());
        QLabel* line = find_status_line(window.root());
        QVERIFY(line != nullptr);
        auto* bar = window.root().findChild<QProgressBar*>(QStringLiteral("progress_bar"));
        QVERIFY(bar != nullptr);
        QVERIFY2(!bar->isVisible(), "a bar at rest");
        window.type_fields({QStringLiteral("a.py"), QString(), QStringLiteral("out")});

        std::vector<bar_change> bar_changes;
        QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int value) {
            bar_changes.push_back({value, bar->isVisible()});
        });
        // Each step is let through once the one before it has been painted: the first once
        // the run shows.
        std::vector<line_sample> samples;
        step_release release(hold);
        const paint_watch watch(*line, [&](const QString& shown) {
            samples.push_back({shown, bar->value(), bar->isVisible(), heard(*bar)});
            release.after(shown);
        });

        bool bar_under_box = true;
        QString line_under_box = QStringLiteral("unread");
        const auto boxes = window.press_start([&](QWidget&, const shown_box&) {
            bar_under_box = bar->isVisible();
            line_under_box = line->text();
        });
        QVERIFY(!release.failed());
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes[0].text, QStringLiteral("打包成功！"));
        QCOMPARE(line_under_box, QString());
        QVERIFY2(!bar_under_box, "the bar still shown under the box");
        QVERIFY2(!bar->isVisible(), "the bar still shown at rest");

        expect_steps_in_order(samples, bar->maximum());
        expect_bar_never_back(bar_changes, bar->maximum());
    }

private:
    // The stand-in replays the log, holding at each step's line until hold<n>.go appears; the
    // tool ends right after its last step's line, so it also waits for hold4.go to end.
    static void replay(stand_in& tool, const QString& log, const QByteArray& speed,
                       const QString& hold) {
        tool.set("STAND_IN_REPLAY", QFile::encodeName(log));
        tool.set("STAND_IN_REPLAY_SPEED", speed);
        tool.set("STAND_IN_REPLAY_HOLD", QFile::encodeName(hold));
        tool.set("STAND_IN_REPLAY_HOLD_AT", "INFO: checking ");
        tool.set("STAND_IN_WAIT_FOR", QFile::encodeName(hold + QString::number(all_steps.size()) +
                                                        QStringLiteral(".go")));
    }

    // Every step in turn, each with its name, none before the first step's line, none going
    // back; the bar shown throughout and further on at each step, short of full.
    static void expect_steps_in_order(const std::vector<line_sample>& samples, int maximum) {
        QStringList steps;
        std::vector<int> bar_at_step;
        for (const line_sample& sample : samples) {
            if (!sample.shown.startsWith(clock_prefix)) {
                QCOMPARE(sample.shown, QString()); // only the end empties the line
                continue;
            }
            QVERIFY2(sample.bar_visible, qPrintable(sample.shown));
            // The part done in whole percent, and the value itself.
            QCOMPARE(sample.bar_heard, QStringLiteral("已完成 %1%, %2")
                                           .arg(sample.bar_value * 100 / maximum)
                                           .arg(sample.bar_value));
            const QString step = step_in(sample.shown);
            if (!step.isEmpty() && (steps.isEmpty() || steps.last() != step)) {
                steps.append(step);
                bar_at_step.push_back(sample.bar_value);
            } else if (step.isEmpty()) {
                QVERIFY2(steps.isEmpty(), qPrintable("the step went away: " + sample.shown));
            }
        }
        QVERIFY2(steps == all_steps, qPrintable(steps.join(QStringLiteral(", "))));
        for (std::size_t index = 1; index < bar_at_step.size(); ++index) {
            QVERIFY2(bar_at_step[index] > bar_at_step[index - 1],
                     qPrintable(QStringLiteral("the bar at %1: %2, at the step before: %3")
                                    .arg(steps[static_cast<qsizetype>(index)])
                                    .arg(bar_at_step[index])
                                    .arg(bar_at_step[index - 1])));
        }
        QVERIFY(bar_at_step.back() < maximum);
    }

    // While shown, every value above the one before and below full; once hidden at the end,
    // no more values shown.
    static void expect_bar_never_back(const std::vector<bar_change>& changes, int maximum) {
        int last_shown = -1;
        bool hidden = false;
        for (const bar_change& change : changes) {
            if (!change.visible) {
                hidden = true;
                continue;
            }
            QVERIFY2(!hidden, "the bar was shown again after the run");
            QVERIFY2(change.value > last_shown,
                     qPrintable(QStringLiteral("from %1 to %2").arg(last_shown).arg(change.value)));
            QVERIFY2(change.value < maximum, qPrintable(QString::number(change.value)));
            last_shown = change.value;
        }
        QVERIFY2(last_shown > 0, "the bar never moved");
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    replayed_build_test test;
    return QTest::qExec(&test, argc, argv);
}

#include "replayed_build_test.moc"
