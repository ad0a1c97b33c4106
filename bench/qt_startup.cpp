#include "child_process.h"
#include "measure.h"
#include "packaging/texts.h"
#include "packaging/window_layout.h"
#include "paint_watch.h"
#include "program_start.h"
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
#include <clocale>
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

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The floor under the program's start: the widgets the main window maps at rest, with its
// texts, in plain Qt: three labels, three fields, four buttons and the empty status line in a
// QGridLayout; no translations, no icon, no bus. Sized as the program sizes its window.
std::unique_ptr<QWidget> make_floor_window() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(utf8(text::window_title));
    auto* grid = new QGridLayout(window.get());
    for (std::size_t row = 0; row < layout::path_rows.size(); ++row) {
        const int grid_row = static_cast<int>(row);
        grid->addWidget(new QLabel(utf8(layout::path_rows[row].label), window.get()), grid_row, 0);
        grid->addWidget(new QLineEdit(window.get()), grid_row, 1);
        grid->addWidget(new QPushButton(utf8(text::browse_button), window.get()), grid_row, 2);
    }
    grid->addWidget(new QPushButton(utf8(text::start_button), window.get()),
                    layout::start_button_row, layout::start_button_column);
    grid->addWidget(new QLabel(window.get()), layout::status_row, layout::status_column);
    window->resize(
        window->sizeHint().expandedTo(QSize(layout::window_width, layout::window_height)));
    return window;
}

std::unique_ptr<QWidget> make_window(const std::string& kind) {
    if (kind == "floor") {
        return make_floor_window();
    }
    if (kind == "main") {
        return std::make_unique<qt::main_window>();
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
    double peak_resident_kib = 0;
};

// Where the children of one benchmark write their figures.
std::string result_path_for(const std::string& benchmark) {
    const char* directory = std::getenv("TMPDIR");
    return std::string(directory != nullptr ? directory : "/tmp") + "/exe-packer-bench-" +
           benchmark + "." + std::to_string(::getpid());
}

startup_figures run_child(const std::string& self, const std::string& kind,
                          const std::string& result_path) {
    std::remove(result_path.c_str());
    ::setenv("BENCH_RESULT_FILE", result_path.c_str(), 1);
    ::setenv("BENCH_SPAWN_NS", std::to_string(now_ns()).c_str(), 1);
    const int status = spawn_and_wait({self, "startup-child", kind}, output_to::null_device);
    std::ifstream result(result_path);
    startup_figures figures;
    if (status != 0 ||
        !(result >> figures.startup_ms >> figures.resident_kib >> figures.peak_resident_kib)) {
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
    double startup_ms = 0;
    // "program" is the program's own start, as its main() makes it; the others are made here.
    const auto is_program = [](const QWidget& window) {
        return qobject_cast<const qt::main_window*>(&window) != nullptr;
    };
    std::unique_ptr<QWidget> window;
    first_paint_watch watch(
        [&](const QWidget& painted) {
            return kind == "program" ? is_program(painted) : &painted == window.get();
        },
        [&](QWidget&, std::int64_t painted_ns) {
            startup_ms = static_cast<double>(painted_ns - spawn_ns) / 1e6;
            QTimer::singleShot(idle_ms, &app, &QApplication::quit);
        });
    std::unique_ptr<qt::main_window> program;
    if (kind == "program") {
        program = qt::start_program();
    } else {
        window = make_window(kind);
        window->show();
    }
    const int status = app.exec();
    std::ofstream(result_path) << startup_ms << ' ' << status_kib("VmRSS") << ' '
                               << status_kib("VmHWM") << '\n';
    return status;
}

int startup(const std::string& self, int runs) {
    const std::string result_path = result_path_for("startup");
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

int startup_floor(const std::string& self, int runs) {
    const std::string result_path = result_path_for("floor");
    constexpr std::array<const char*, 2> kinds{"program", "floor"};
    std::array<std::vector<double>, kinds.size()> startup_ms, peak_mib;
    // A warm-up round first; then the two take turns, as in startup().
    for (int run = -1; run < runs; ++run) {
        for (std::size_t kind = 0; kind < kinds.size(); ++kind) {
            const startup_figures figures = run_child(self, kinds[kind], result_path);
            if (run >= 0) {
                startup_ms[kind].push_back(figures.startup_ms);
                peak_mib[kind].push_back(figures.peak_resident_kib / 1024);
            }
        }
    }
    std::remove(result_path.c_str());
    const char* locale = std::setlocale(LC_CTYPE, "");
    const std::string in = std::string(", ") + (locale != nullptr ? locale : "?");
    report_row("1f",
               "start-up to first painted frame: the program vs the same widgets in plain Qt" + in,
               median(startup_ms[0]), median(startup_ms[1]), "ms", 1.05);
    report_row(
        "2f",
        "peak resident memory (VmHWM) after 1 s: the program vs the same widgets in plain Qt" + in,
        median(peak_mib[0]), median(peak_mib[1]), "MiB", 1.05);
    return 0;
}

} // namespace exe_packer::bench
