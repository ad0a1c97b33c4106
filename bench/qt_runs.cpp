#include "boxes/message_boxes.h"
#include "child_process.h"
#include "measure.h"
#include "packaging/command.h"
#include "paint_watch.h"
#include "qt_modes.h"
#include "report.h"
#include "window_finder.h"
#include "window_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace exe_packer::bench {

namespace {

constexpr long mib = 1024 * 1024;

// Changes the environment of this whole process, so it has to run before the tool is started. The
// new value is joined in a string of its own first, because the pointer from getenv() may not
// outlive the setenv() call.
void put_first_on_search_path(const std::string& dir) {
    const char* path = std::getenv("PATH");
    const std::string joined = dir + ":" + (path == nullptr ? "" : path);
    ::setenv("PATH", joined.c_str(), 1);
}

double ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

// Takes the raw wait status, in which an exit code of 1 is not simply 1. WEXITSTATUS means
// something only after a normal exit, hence the order of the tests; a tool ended by a signal fails
// the first. Throwing keeps the time of a failed run out of the medians.
void require_exit_zero(int status, const char* what) {
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(std::string(what) + " did not exit with status 0");
    }
}

} // namespace

int press_runs(int argc, char** argv, int runs) {
    QApplication app(argc, argv);
    put_first_on_search_path(EXE_PACKER_STAND_IN_DIR);
    window_session session;
    session.set_fields(QStringLiteral("app.py"), {}, QStringLiteral("out"));
    // The same three values as in the fields above, with the empty one in the middle.
    const std::vector<std::string> cmd = build_cmd({"app.py", "", "out"});

    std::vector<double> window_ms, direct_ms;
    // Run -1 goes through both sides but is not counted, so 5 runs mean six rounds and five
    // figures each.
    for (int run = -1; run < runs; ++run) {
        const std::int64_t through_window = session.press();
        const std::int64_t started = now_ns();
        require_exit_zero(spawn_and_wait(cmd, output_to::inherited), "the stand-in");
        const std::int64_t direct = now_ns() - started;
        if (run >= 0) {
            window_ms.push_back(ms(through_window));
            direct_ms.push_back(ms(direct));
        }
    }
    report_row("3a", "stand-in doing nothing: press to painted box vs exec-and-wait",
               median(window_ms), median(direct_ms), "ms");

    // Where the difference goes: the success box alone, shown as the run shows it.
    std::vector<double> box_ms;
    for (int run = -1; run < runs; ++run) {
        // Stays at -1 if no paint is seen, and such a run is left out of the median.
        std::int64_t painted = -1;
        // Made anew in each round and before the box is shown, as the watch reports one window
        // only and must not miss its first paint.
        first_paint_watch watch(
            [](const QWidget& window) {
                return window.objectName() == QLatin1String("message_box");
            },
            [&](QWidget& box, std::int64_t painted_ns) {
                painted = painted_ns;
                // Closing the box from the callback is what ends the call to show_message_box()
                // below; painted is read as soon as that call returns.
                qt::testing::dismiss_box(box);
            });
        const std::int64_t started = now_ns();
        qt::show_message_box(session.root(), box_kind::information, "成功", "打包成功！");
        if (run >= 0 && painted > 0) {
            box_ms.push_back(ms(painted - started));
        }
    }
    report_value("3a", "of which: the success box alone, shown to painted", median(box_ms), "ms",
                 "probe");
    return 0;
}

// Works in a temporary directory, so the relative names below (the script, build, dist and the
// spec file) stay inside it and go away with it. tool_dir has to be an absolute path, since the
// working directory changes before it is used.
int real_build(int argc, char** argv, const std::string& tool_dir, int runs) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        throw std::runtime_error("no work directory");
    }
    QFile script(QStringLiteral("hello.py"));
    if (!script.open(QIODevice::WriteOnly) || script.write("print('hello')\n") < 0) {
        throw std::runtime_error("cannot write the script");
    }
    // Flushes the script to disk before the tool reads it.
    script.close();
    put_first_on_search_path(tool_dir);
    window_session session;
    session.set_fields(QStringLiteral("hello.py"), {}, QStringLiteral("dist"));
    std::vector<std::string> cmd = build_cmd({"hello.py", "", "dist"});
    // The direct run names the tool by its full path, in the same directory that was just put
    // first on the search path.
    cmd[0] = tool_dir + "/" + cmd[0];

    // Each build starts from the same state: no work files, no earlier output.
    const auto clean = [] {
        QDir(QStringLiteral("build")).removeRecursively();
        QDir(QStringLiteral("dist")).removeRecursively();
        QFile::remove(QStringLiteral("hello.spec"));
    };
    std::vector<double> window_s, direct_s;
    // The first build fills the tool's own cache; it is not counted.
    clean();
    require_exit_zero(spawn_and_wait(cmd, output_to::null_device), "the packaging tool");
    // Starts at 0, as the build above was the warm-up. Both halves clean up first, or the second
    // would find the work files of the first.
    for (int run = 0; run < runs; ++run) {
        clean();
        window_s.push_back(ms(session.press()) / 1000);
        // press() gives a time and says nothing of success: a failed build ends in a box too. The
        // program on disk is the proof.
        if (!QFile::exists(QStringLiteral("dist/hello"))) {
            throw std::runtime_error("the build through the window made no program");
        }
        clean();
        const std::int64_t started = now_ns();
        require_exit_zero(spawn_and_wait(cmd, output_to::null_device), "the packaging tool");
        direct_s.push_back(ms(now_ns() - started) / 1000);
    }
    // A limit of 1.02 leaves the window 2 percent: if the direct build takes 10 s, it may take
    // 10.2 s.
    report_row("3b", "real build of a one-line script: through the window vs run directly",
               median(window_s), median(direct_s), "s", 1.02);

    // An unchanged repack: the tool reuses its analysis in build/ and names no warnings file.
    // Through the window it is judged by that analysis's warnings file, which names nothing
    // missing, so the tool runs once, as when run directly.
    std::vector<double> repack_window_s, repack_direct_s;
    // One full build leaves the analysis in build/ for the rounds below to reuse.
    clean();
    require_exit_zero(spawn_and_wait(cmd, output_to::null_device), "the packaging tool");
    for (int run = 0; run < runs; ++run) {
        // Removes the output alone and not the work files, unlike clean(). The check after the
        // press then proves that this run made the program, while the analysis is still there to
        // be reused.
        QDir(QStringLiteral("dist")).removeRecursively();
        repack_window_s.push_back(ms(session.press()) / 1000);
        if (!QFile::exists(QStringLiteral("dist/hello"))) {
            throw std::runtime_error("the repack through the window made no program");
        }
        QDir(QStringLiteral("dist")).removeRecursively();
        const std::int64_t started = now_ns();
        require_exit_zero(spawn_and_wait(cmd, output_to::null_device), "the packaging tool");
        repack_direct_s.push_back(ms(now_ns() - started) / 1000);
    }
    clean();
    report_row(
        "3c",
        "unchanged repack of the same script (analysis reused): through the window vs run directly",
        median(repack_window_s), median(repack_direct_s), "s", 1.05);
    return 0;
}

int drain(int argc, char** argv, int runs) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        throw std::runtime_error("no work directory");
    }
    const QString block_path = work.filePath(QStringLiteral("block"));
    {
        QFile block(block_path);
        // 64 bytes a line and 16384 lines make exactly 1 MiB; the repeat count set below, 16,
        // brings that to the full 16 MiB.
        const QByteArray line = QByteArray(63, 'e') + '\n';
        if (!block.open(QIODevice::WriteOnly) || block.write(line.repeated(mib / 64)) != mib) {
            throw std::runtime_error("cannot write the standard error block");
        }
    }
    constexpr long stdout_bytes = 512 * mib;
    constexpr long stderr_bytes = 16 * mib;
    ::setenv("STAND_IN_STDOUT_BYTES", std::to_string(stdout_bytes).c_str(), 1);
    ::setenv("STAND_IN_STDERR", QFile::encodeName(block_path).constData(), 1);
    ::setenv("STAND_IN_STDERR_REPEAT", std::to_string(stderr_bytes / mib).c_str(), 1);
    put_first_on_search_path(EXE_PACKER_STAND_IN_DIR);

    window_session session;
    session.set_fields(QStringLiteral("app.py"), {}, QStringLiteral("out"));
    const std::vector<std::string> cmd = build_cmd({"app.py", "", "out"});

    auto* status = session.root().findChild<QLabel*>(QStringLiteral("status_line"));
    if (status == nullptr) {
        throw std::runtime_error("the main window has no status line");
    }
    std::vector<double> window_ms, null_ms, poll_ms, growth_mib, redraws_per_s;
    for (int run = -1; run < runs; ++run) {
        // What earlier runs left free in the allocator would hide this run's growth.
        ::malloc_trim(0);
        // The order matters: free memory is given back, the level is read, the peak is reset, and
        // only then does the press begin.
        const long resident_before = status_kib("VmRSS");
        reset_peak_resident();
        // A new counter for each round, so its count starts at 0. The direct runs later in the
        // round block without running the event loop, so they add no paints.
        const paint_counter status_paints(*status);
        const std::int64_t through_window = session.press();
        // Read before the direct runs, because spawn_and_drain() keeps 16 MiB of standard error in
        // this very process and would raise the peak.
        const long peak = status_kib("VmHWM");

        std::int64_t started = now_ns();
        // The quickest case, as nobody has to read the output; the poll loop below adds the bare
        // cost of reading it through pipes.
        require_exit_zero(spawn_and_wait(cmd, output_to::null_device), "the stand-in");
        const std::int64_t to_null = now_ns() - started;

        std::size_t kept = 0;
        started = now_ns();
        require_exit_zero(spawn_and_drain(cmd, kept), "the stand-in");
        const std::int64_t polled = now_ns() - started;
        // A drain that dropped data would look faster than it is, so its time counts only if all
        // 16777216 bytes arrived.
        if (kept != static_cast<std::size_t>(stderr_bytes)) {
            throw std::runtime_error("the poll loop lost standard error");
        }
        if (run >= 0) {
            window_ms.push_back(ms(through_window));
            null_ms.push_back(ms(to_null));
            poll_ms.push_back(ms(polled));
            growth_mib.push_back(static_cast<double>(peak - resident_before) / 1024);
            // Less the paint that shows 0:00 and the one that empties the line.
            redraws_per_s.push_back((status_paints.paints() - 2) / (ms(through_window) / 1000));
        }
    }
    report_row("4", "512 MiB stdout + 16 MiB stderr: through the window vs both to /dev/null",
               median(window_ms), median(null_ms), "ms", 1.3);
    report_row("4", "the same: through the window vs a plain poll() drain of both pipes",
               median(window_ms), median(poll_ms), "ms", 1.3);
    // Three times the size of standard error and 20 MiB on top: 3 * 16 + 20 = 68 MiB. The 512 MiB
    // of standard output have no part in the limit.
    const double limit = 3.0 * static_cast<double>(stderr_bytes) / mib + 20;
    const double growth = median(growth_mib);
    // Printed here directly because there is no reference run to compare with; the two dashes fill
    // those columns.
    std::printf(
        "| 4 | peak resident growth during the run | %.2f MiB | - | - | <= %.0f MiB | %s |\n",
        growth, limit, growth <= limit ? "met" : "MISSED");
    // Ten redraws a second for the tool's lines, and one more for the clock.
    const double redraws = median(redraws_per_s);
    std::printf("| 4 | status line paints per second during the drain, beyond the first and "
                "the last | %.2f | - | - | <= 11 | %s |\n",
                redraws, redraws <= 11 ? "met" : "MISSED");
    return 0;
}

} // namespace exe_packer::bench
