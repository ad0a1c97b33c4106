// Figure 6: how soon a line the tool writes is on the screen in the status line. The tool is
// a shell script that copies a FIFO to its standard error as it comes (cat), so that the
// benchmark writes each line itself and knows when it did; the line counts as shown when the
// status line is painted with it. The lines come at spread-out moments after the last one was
// shown, so that they fall before, inside and after the status line's 100 ms between redraws.
#include "measure.h"
#include "qt_modes.h"
#include "window_session.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace exe_packer::bench {

namespace {

// Sees the status line's paints and says when one shows the awaited text.
class shown_watch final : public QObject {
public:
    explicit shown_watch(QLabel& line) : line_(line) { line_.installEventFilter(this); }
    ~shown_watch() override { line_.removeEventFilter(this); }
    shown_watch(const shown_watch&) = delete;
    shown_watch& operator=(const shown_watch&) = delete;

    std::function<void(const QString& text, std::int64_t painted_ns)> on_paint;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == &line_ && event->type() == QEvent::Paint && on_paint) {
            on_paint(line_.text(), now_ns());
        }
        return false;
    }

private:
    QLabel& line_;
};

// The FIFO's write end, held open by the benchmark until the last line: the tool ends when it
// is closed.
class fifo_writer {
public:
    explicit fifo_writer(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
        if (fd_ < 0) {
            throw std::runtime_error("cannot open the FIFO");
        }
    }
    ~fifo_writer() { close(); }
    fifo_writer(const fifo_writer&) = delete;
    fifo_writer& operator=(const fifo_writer&) = delete;

    void write_line(const std::string& line) const {
        if (::write(fd_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            throw std::runtime_error("cannot write to the FIFO");
        }
    }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

// Whether the status line's text shows the awaited line: whole at its end, or, where the row
// beside the progress bar cuts it short with "…", a start of it that holds its number whole.
bool shows(const QString& text, const QString& awaited) {
    if (text.endsWith(awaited)) {
        return true;
    }
    const qsizetype start = text.indexOf(QStringLiteral("4100 INFO: "));
    if (start < 0 || !text.endsWith(QChar(0x2026))) {
        return false;
    }
    const QString kept = text.mid(start).chopped(1);
    return awaited.startsWith(kept) && kept.size() > awaited.indexOf(QStringLiteral(" of "));
}

} // namespace

int status_latency(int argc, char** argv, int lines) {
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        throw std::runtime_error("no work directory");
    }
    const std::string fifo =
        QFile::encodeName(work.filePath(QStringLiteral("report"))).toStdString();
    if (::mkfifo(fifo.c_str(), 0600) != 0) {
        throw std::runtime_error("cannot make the FIFO");
    }
    {
        QFile tool(work.filePath(QStringLiteral("pyinstaller")));
        if (!tool.open(QIODevice::WriteOnly) ||
            tool.write("#!/bin/sh\nexec cat \"$EXE_PACKER_BENCH_FIFO\" >&2\n") < 0) {
            throw std::runtime_error("cannot write the tool");
        }
        tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ::setenv("EXE_PACKER_BENCH_FIFO", fifo.c_str(), 1);
    const char* path = std::getenv("PATH");
    const std::string joined =
        QFile::encodeName(work.path()).toStdString() + ":" + (path == nullptr ? "" : path);
    ::setenv("PATH", joined.c_str(), 1);

    window_session session;
    session.set_fields(QStringLiteral("app.py"), {}, QStringLiteral("out"));
    auto* line = session.root().findChild<QLabel*>(QStringLiteral("status_line"));
    if (line == nullptr) {
        throw std::runtime_error("the main window has no status line");
    }

    fifo_writer writer(fifo);
    std::vector<double> latency_ms;
    int written = 0; // lines written so far; the last one is awaited
    std::int64_t written_ns = 0;
    QString awaited;
    QTimer next;
    next.setSingleShot(true);
    next.setTimerType(Qt::PreciseTimer);
    QObject::connect(&next, &QTimer::timeout, [&] {
        if (written == lines) {
            writer.close();
            return;
        }
        ++written;
        const std::string text = "4100 INFO: step " + std::to_string(written) + " of the build";
        awaited = QString::fromStdString(text);
        written_ns = now_ns();
        writer.write_line(text + "\n");
    });
    // From 0 to 250 ms after the last line was shown, spread by a step that is prime to it.
    const auto pause_ms = [](int index) { return (index * 37) % 251; };
    shown_watch watch(*line);
    watch.on_paint = [&](const QString& text, std::int64_t painted_ns) {
        if (next.isActive()) {
            return;
        }
        if (written == 0 && !text.isEmpty()) {
            next.start(pause_ms(0));
        } else if (written > 0 && shows(text, awaited) && written_ns > 0) {
            latency_ms.push_back(static_cast<double>(painted_ns - written_ns) / 1e6);
            written_ns = 0;
            next.start(pause_ms(written));
        }
    };
    session.press();
    if (static_cast<int>(latency_ms.size()) != lines) {
        throw std::runtime_error("not every line was shown");
    }
    const double worst = *std::max_element(latency_ms.begin(), latency_ms.end());
    const double typical = median(latency_ms);
    for (const auto& [what, value] : {std::pair{"median", typical}, std::pair{"worst", worst}}) {
        std::printf("| 6 | status line: a line written to the line painted, %s of %d | %.2f ms | - "
                    "| - | <= 200 ms | %s |\n",
                    what, lines, value, value <= 200 ? "met" : "MISSED");
    }
    std::fflush(stdout);
    return 0;
}

} // namespace exe_packer::bench
