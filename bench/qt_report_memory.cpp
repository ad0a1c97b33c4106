/*
 * Measures what a large report costs in memory and how long the box takes to appear after the tool
 * has ended. report_memory() writes a 1 MiB block, then goes through each line shape, size and
 * exit status, starting a new process for each run. Settings pass to report_memory_child() through
 * environment variables, and three numbers come back through a result file. The child makes one
 * press and reads its own memory from /proc while the box is up. The parent turns the numbers into
 * medians.
 */
#include "child_process.h"
#include "measure.h"
#include "qt_modes.h"
#include "report.h"
#include "window_session.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace exe_packer::bench {

namespace {

constexpr long mib = 1024 * 1024;

// One MiB as the tool writes it: numbered lines of 64 bytes, or one piece of a line that has no
// end (the tool writes the piece again and again).
QByteArray report_block(bool one_line) {
    QByteArray block;
    // Both shapes come in pieces of 64 bytes, 16384 to the block. With one_line the newline gives
    // way to a dot, so no copy of the block contains a line end and the copies join into a single
    // line.
    for (long line = 0; block.size() < mib; ++line) {
        block +=
            ("ERROR: line " + QByteArray::number(line) + " of the report ").leftJustified(63, '.') +
            (one_line ? '.' : '\n');
    }
    block.truncate(mib);
    return block;
}

// Nanoseconds on the wall clock. The result is set against a time that another process wrote to a
// file, so both have to count from the same starting point.
std::int64_t system_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct memory_figures {
    double growth_mib = 0;    // peak resident memory during the run and its box, over the idle
    double at_box_mib = 0;    // resident memory while the box is up, over the idle window
    double end_to_box_ms = 0; // the tool's end to the box painted
};

memory_figures one_run(window_session& session, const std::string& end_file) {
    // Without this, a tool that wrote no end time could leave an earlier one to be read as its
    // own.
    std::remove(end_file.c_str());
    // Has to come before the press: the peak so far includes the start of Qt and of the window,
    // which would be counted as growth.
    if (!reset_peak_resident()) {
        throw std::runtime_error("cannot reset the peak of resident memory");
    }
    const long idle_kib = status_kib("VmRSS");
    memory_figures figures;
    std::int64_t box_ns = 0;
    session.press([&](QWidget&) {
        // Taken before the memory is read, so that going through /proc does not add to the delay.
        box_ns = system_ns();
        // The peak covers the time since the reset. An idle window of 61440 KiB and a peak of
        // 92160 KiB give a growth of 30 MiB.
        figures.growth_mib = static_cast<double>(status_kib("VmHWM") - idle_kib) / 1024;
        figures.at_box_mib = static_cast<double>(status_kib("VmRSS") - idle_kib) / 1024;
    });
    std::int64_t end_ns = 0;
    if (!(std::ifstream(end_file) >> end_ns)) {
        throw std::runtime_error("the stand-in did not say when it ended");
    }
    figures.end_to_box_ms = static_cast<double>(box_ns - end_ns) / 1e6;
    return figures;
}

// The sizes to measure, in MiB: BENCH_REPORT_MIB ("10 100 300" unless set).
std::vector<long> report_sizes() {
    const char* given = std::getenv("BENCH_REPORT_MIB");
    std::istringstream in(given != nullptr ? given : "10 100 300");
    std::vector<long> sizes;
    // Reading stops at the first thing that is not a number: "10 x 300" gives 10 alone, and an
    // empty value gives no sizes, hence no runs.
    for (long size = 0; in >> size;) {
        sizes.push_back(size);
    }
    return sizes;
}

} // namespace

// One run in a process of its own, so that nothing an earlier run left in the heap counts:
// the report as BENCH_REPORT_BLOCK, BENCH_REPORT_REPEAT and BENCH_REPORT_EXIT say; the figures
// to BENCH_RESULT_FILE.
int report_memory_child(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        throw std::runtime_error("no work directory");
    }
    const std::string end_file =
        QFile::encodeName(work.filePath(QStringLiteral("end"))).toStdString();
    ::setenv("STAND_IN_END_FILE", end_file.c_str(), 1);
    ::setenv("STAND_IN_STDERR", std::getenv("BENCH_REPORT_BLOCK"), 1);
    ::setenv("STAND_IN_STDERR_REPEAT", std::getenv("BENCH_REPORT_REPEAT"), 1);
    ::setenv("STAND_IN_EXIT", std::getenv("BENCH_REPORT_EXIT"), 1);
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (std::string(EXE_PACKER_STAND_IN_DIR) + ":" + (path ? path : "")).c_str(), 1);
    // The variables above have to be in place before the press in one_run(), as the tool it starts
    // takes its instructions from them.
    window_session session;
    session.set_fields(QStringLiteral("app.py"), {}, QStringLiteral("out"));
    const memory_figures figures = one_run(session, end_file);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the exit status reports success. The parent reads the three numbers in this same order.
    std::ofstream(std::getenv("BENCH_RESULT_FILE"))
        << figures.growth_mib << ' ' << figures.at_box_mib << ' ' << figures.end_to_box_ms << '\n';
    return 0;
}

// With the three default sizes there are 2 * 3 * 2 = 12 combinations, so 5 runs start 60 processes
// one after another. No run is set aside as a warm-up.
int report_memory(const std::string& self, int runs) {
    QTemporaryDir work;
    if (!work.isValid()) {
        throw std::runtime_error("no work directory");
    }
    const std::string block_path =
        QFile::encodeName(work.filePath(QStringLiteral("block"))).toStdString();
    const std::string result_path =
        QFile::encodeName(work.filePath(QStringLiteral("result"))).toStdString();
    ::setenv("BENCH_REPORT_BLOCK", block_path.c_str(), 1);
    ::setenv("BENCH_RESULT_FILE", result_path.c_str(), 1);
    for (const bool one_line : {false, true}) {
        // Opening for writing empties the file, so the second shape replaces the first under the
        // same name.
        QFile out(QString::fromStdString(block_path));
        if (!out.open(QIODevice::WriteOnly) || out.write(report_block(one_line)) != mib) {
            throw std::runtime_error("cannot write the report block");
        }
        // Flushes the block to disk before the first child uses it.
        out.close();
        for (const long size : report_sizes()) {
            ::setenv("BENCH_REPORT_REPEAT", std::to_string(size).c_str(), 1);
            for (const char* exit_status : {"0", "1"}) {
                ::setenv("BENCH_REPORT_EXIT", exit_status, 1);
                std::vector<double> growth, at_box, end_to_box;
                for (int run = 0; run < runs; ++run) {
                    // A child that fails before it writes must not have the figures of the
                    // previous run taken for its own.
                    std::remove(result_path.c_str());
                    // The "-" is a filler: main() refuses to run with fewer than two arguments
                    // after the program name.
                    const int status =
                        spawn_and_wait({self, "report-memory-child", "-"}, output_to::null_device);
                    memory_figures figures;
                    // This is the raw wait status, which is 0 just for a normal exit with code 0;
                    // a child ended by a signal is refused as well.
                    if (status != 0 || !(std::ifstream(result_path) >> figures.growth_mib >>
                                         figures.at_box_mib >> figures.end_to_box_ms)) {
                        throw std::runtime_error("a run of the report benchmark reported nothing");
                    }
                    growth.push_back(figures.growth_mib);
                    at_box.push_back(figures.at_box_mib);
                    end_to_box.push_back(figures.end_to_box_ms);
                }
                const std::string what = std::to_string(size) + " MiB " +
                                         (one_line ? "in one line" : "of short lines") + ", exit " +
                                         exit_status;
                // The report's size is the reference and the limit is twice that: a report of 100
                // MiB may raise the peak by 200 MiB.
                report_row("7", what + ": peak resident growth vs the report", median(growth),
                           static_cast<double>(size), "MiB", 2.0);
                report_value("7", what + ": resident growth while the box is up", median(at_box),
                             "MiB", "-");
                report_value("7", what + ": the tool's end to the painted box", median(end_to_box),
                             "ms", "<= 2000 ms");
            }
        }
    }
    return 0;
}

} // namespace exe_packer::bench
