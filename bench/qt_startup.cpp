#include "child_process.h"
#include "measure.h"
#include "packaging/texts.h"
#include "packing_window.h"
#include "paint_watch.h"
#include "qt_modes.h"
#include "report.h"
#include "window/main_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace exe_packer::bench {

namespace {

// How long the window sits idle before its memory is read.
constexpr int idle_ms = 1000;

std::unique_ptr<QWidget> make_window(const std::string& kind) {
    if (kind == "main") {
        return std::make_unique<qt::packing_window>();
    }
    if (kind == "latin-grid" || kind == "chinese-grid") {
        // Not a reference but a probe: the main window's widgets in a plain grid, with Latin
        // texts or with the program's Chinese texts, to see where the main window's cost lies.
        const bool chinese = kind == "chinese-grid";
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("grid"));
        window->resize(530, 220);
        auto* grid = new QGridLayout(window.get());
        for (int row = 0; row < 3; ++row) {
            grid->addWidget(new QLabel(chinese ? QStringLiteral("选择图标文件：")
                                               : QStringLiteral("Choose a file:"),
                                       window.get()),
                            row, 0);
            grid->addWidget(new QLineEdit(window.get()), row, 1);
            grid->addWidget(
                new QPushButton(chinese ? QStringLiteral("浏览") : QStringLiteral("Browse"),
                                window.get()),
                row, 2);
        }
        grid->addWidget(
            new QPushButton(chinese ? QStringLiteral("开始打包") : QStringLiteral("Start"),
                            window.get()),
            3, 1);
        return window;
    }
    if (kind == "one-label") {
        // A probe for the floor: the bare window with a single line of the program's Chinese
        // text in it, the least any window that shows that text pays for its fonts.
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("label"));
        window->resize(530, 220);
        new QLabel(QString::fromUtf8(text::window_title), window.get());
        return window;
    }
    // The least a Qt Widgets program shows: a titled top-level window of the same size.
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("minimal"));
    window->resize(530, 220);
    return window;
}

struct startup_figures {
    double startup_ms = 0;
    double resident_kib = 0;
};

startup_figures run_child(const std::string& self, const std::string& kind,
                          const std::string& result_path) {
    std::remove(result_path.c_str());
    ::setenv("BENCH_RESULT_FILE", result_path.c_str(), 1);
    ::setenv("BENCH_SPAWN_NS", std::to_string(now_ns()).c_str(), 1);
    const int status = spawn_and_wait({self, "startup-child", kind}, output_to::null_device);
    std::ifstream result(result_path);
    startup_figures figures;
    if (status != 0 || !(result >> figures.startup_ms >> figures.resident_kib)) {
        throw std::runtime_error("the start-up child reported nothing");
    }
    return figures;
}

} // namespace

int startup_child(int argc, char** argv, const std::string& kind) {
    const char* spawned = std::getenv("BENCH_SPAWN_NS");
    const char* result_path = std::getenv("BENCH_RESULT_FILE");
    if (spawned == nullptr || result_path == nullptr) {
        return 2;
    }
    const std::int64_t spawn_ns = std::stoll(spawned);

    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window = make_window(kind);
    double startup_ms = 0;
    first_paint_watch watch([&](const QWidget& painted) { return &painted == window.get(); },
                            [&](QWidget&, std::int64_t painted_ns) {
                                startup_ms = static_cast<double>(painted_ns - spawn_ns) / 1e6;
                                QTimer::singleShot(idle_ms, &app, &QApplication::quit);
                            });
    window->show();
    const int status = app.exec();
    std::ofstream(result_path) << startup_ms << ' ' << status_kib("VmRSS") << '\n';
    return status;
}

int startup(const std::string& self, int runs) {
    const std::string result_path =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
        "/exe-packer-bench-startup." + std::to_string(::getpid());
    constexpr std::array<const char*, 5> kinds{"minimal", "main", "latin-grid", "chinese-grid",
                                               "one-label"};
    std::array<std::vector<double>, kinds.size()> startup_ms, resident_mib;
    // One warm-up round fills the file system cache and the font caches. The kinds take turns
    // so that a slow moment of the machine falls on all of them alike.
    for (int run = -1; run < runs; ++run) {
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            const startup_figures figures = run_child(self, kinds[kind], result_path);
            if (run >= 0) {
                startup_ms[kind].push_back(figures.startup_ms);
                resident_mib[kind].push_back(figures.resident_kib / 1024);
            }
        }
    }
    std::remove(result_path.c_str());
    report_row("1", "start-up to first painted frame: main window vs bare window",
               median(startup_ms[1]), median(startup_ms[0]), "ms", 1.15);
    report_row("2", "idle resident memory after 1 s: main window vs bare window",
               median(resident_mib[1]), median(resident_mib[0]), "MiB", 1.10);
    for (std::size_t kind = 2; kind < 4; ++kind) {
        const std::string what = std::string("probe: same widgets in a plain grid, ") +
                                 (kind == 2 ? "Latin" : "Chinese") + " texts, vs bare window";
        report_row("1", "start-up, " + what, median(startup_ms[kind]), median(startup_ms[0]), "ms");
        report_row("2", "memory, " + what, median(resident_mib[kind]), median(resident_mib[0]),
                   "MiB");
    }
    // The floor under any window with the program's text in it, and the main window against it.
    const std::string label = "probe: bare window with one Chinese label";
    report_row("1", "start-up, " + label + ", vs bare window", median(startup_ms[4]),
               median(startup_ms[0]), "ms");
    report_row("2", "memory, " + label + ", vs bare window", median(resident_mib[4]),
               median(resident_mib[0]), "MiB");
    report_row("1", "start-up, probe: main window vs the one-label window", median(startup_ms[1]),
               median(startup_ms[4]), "ms");
    report_row("2", "memory, probe: main window vs the one-label window", median(resident_mib[1]),
               median(resident_mib[4]), "MiB");
    return 0;
}

} // namespace exe_packer::bench
