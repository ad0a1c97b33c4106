#include "boxes/report_view.h"
#include "measure.h"
#include "paint_watch.h"
#include "qt_modes.h"
#include "report.h"
#include "window_session.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace exe_packer::bench {

namespace {

constexpr long mib = 1024 * 1024;
// The limit of a single wait for a paint, not of a whole run; a wait that reaches it returns -1.
constexpr int paint_limit_ms = 60'000;

double ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

struct box_figures {
    double open_ms = 0;       // press to the end of the box's first paint
    double scroll_ms = 0;     // Ctrl+Home in the text (it opens at the end) to its next paint
    double root_paint_ms = 0; // main window update() to its paint, box open
};

// Makes one press and fills figures from two places: the callback sets the scroll and repaint
// times while the box is up, and the value press() returns becomes the opening time. Throws if the
// box is not in the expected state, so that a broken run cannot pass as a fast one.
box_figures one_run(window_session& session, long text_bytes) {
    box_figures figures;
    const std::int64_t open = session.press([&](QWidget& box) {
        auto* text = box.findChild<exe_packer::qt::report_view*>(QStringLiteral("message_text"));
        if (text == nullptr) {
            throw std::runtime_error("the failure box has no scrolling text");
        }
        // A scroll area draws its contents on its viewport, so the counter watches that widget and
        // not the text view around it.
        paint_counter text_paints(*text->viewport());
        const std::int64_t scroll_start = now_ns();
        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        if (text_paints.wait_for_paint(paint_limit_ms) < 0) {
            throw std::runtime_error("the text was not painted after scrolling");
        }
        // Measured from before the key click, because wait_for_paint() counts just its own
        // waiting: 3 ms spent handling the key and 5 ms until the paint have to give 8 ms.
        figures.scroll_ms = ms(now_ns() - scroll_start);
        QScrollBar* bar = text->verticalScrollBar();
        // A maximum of 0 means that the text fits without scrolling; Ctrl+Home would then have
        // nothing to move and the figure would mean nothing.
        if (bar->value() != bar->minimum() || bar->maximum() == 0) {
            throw std::runtime_error("Ctrl+Home did not reach the top of the text");
        }
        // The whole report, and only it, after the headline.
        if (static_cast<long>(text->report().size()) < text_bytes) {
            throw std::runtime_error("the failure box lost part of the report");
        }

        paint_counter root_paints(session.root());
        session.root().update();
        // update() merely queues a paint, so here the time that the wait itself returns is the
        // whole figure.
        const std::int64_t root_paint = root_paints.wait_for_paint(paint_limit_ms);
        if (root_paint < 0) {
            throw std::runtime_error("the main window stopped painting under the box");
        }
        figures.root_paint_ms = ms(root_paint);
    });
    figures.open_ms = ms(open);
    return figures;
}

} // namespace

int long_box(int argc, char** argv, int runs) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        throw std::runtime_error("no work directory");
    }
    const QString block_path = work.filePath(QStringLiteral("block"));
    {
        QByteArray block;
        // Each line is 63 characters and a newline, so 16384 lines fill the block exactly; even
        // the longest line number leaves room for the padding.
        for (long line = 0; block.size() < mib; ++line) {
            block += ("ERROR: line " + QByteArray::number(line) + " of the report ")
                         .leftJustified(63, '.') +
                     '\n';
        }
        // Keeps the size at 1 MiB and makes the last byte a newline, so that the next copy of the
        // block begins on a line of its own.
        block.truncate(mib - 1);
        block.append('\n');
        // Closed at the end of this scope, which flushes the block to disk before the tool has to
        // read it.
        QFile out(block_path);
        if (!out.open(QIODevice::WriteOnly) || out.write(block) != mib) {
            throw std::runtime_error("cannot write the report block");
        }
    }
    ::setenv("STAND_IN_STDERR", QFile::encodeName(block_path).constData(), 1);
    ::setenv("STAND_IN_EXIT", "1", 1);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (std::string(EXE_PACKER_STAND_IN_DIR) + ":" + (path ? path : "")).c_str(), 1);

    window_session session;
    session.set_fields(QStringLiteral("app.py"), {}, QStringLiteral("out"));

    // The reference for the repaint rows: the same main window painted five times before any box
    // has been opened.
    paint_counter idle_paints(session.root());
    std::vector<double> idle_paint_ms;
    for (int run = 0; run < 5; ++run) {
        session.root().update();
        idle_paint_ms.push_back(ms(idle_paints.wait_for_paint(paint_limit_ms)));
    }

    constexpr std::array<long, 2> sizes_mib{1, 8};
    std::array<box_figures, 2> medians{};
    for (std::size_t size = 0; size < sizes_mib.size(); ++size) {
        ::setenv("STAND_IN_STDERR_REPEAT", std::to_string(sizes_mib[size]).c_str(), 1);
        std::vector<double> open, scroll, root_paint;
        // Run -1 warms up and is not counted: with runs at 5 there are six presses and five
        // figures.
        for (int run = -1; run < runs; ++run) {
            const box_figures figures = one_run(session, sizes_mib[size] * mib);
            if (run >= 0) {
                open.push_back(figures.open_ms);
                scroll.push_back(figures.scroll_ms);
                root_paint.push_back(figures.root_paint_ms);
            }
        }
        medians[size] = {median(open), median(scroll), median(root_paint)};
        const std::string label = std::to_string(sizes_mib[size]) + " MiB";
        report_value("5", "failure box, " + label + ": press to painted box", medians[size].open_ms,
                     "ms", "-");
        report_value("5", "failure box, " + label + ": Ctrl+Home to painted top",
                     medians[size].scroll_ms, "ms", "-");
        report_row("5", "failure box, " + label + ": main window repaint, box open vs no box",
                   medians[size].root_paint_ms, median(idle_paint_ms), "ms");
    }
    // No worse than linear, with room for the noise of a busy machine.
    const double linear = static_cast<double>(sizes_mib[1]) / static_cast<double>(sizes_mib[0]);
    // The limit is 8 * 1.25 = 10 times the 1 MiB figure: if that box opens in 20 ms, the 8 MiB one
    // may take 200 ms.
    report_row("5", "failure box open time, 8 MiB vs 1 MiB (linear = 8x, +25% for noise)",
               medians[1].open_ms, medians[0].open_ms, "ms", linear * 1.25);
    report_row("5",
               "failure box Ctrl+Home to the top, 8 MiB vs 1 MiB (linear = 8x, +25% for noise)",
               medians[1].scroll_ms, medians[0].scroll_ms, "ms", linear * 1.25);
    return 0;
}

} // namespace exe_packer::bench
