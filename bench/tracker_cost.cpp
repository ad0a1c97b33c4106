// Figure 4t: what the status line's readers of standard error cost of the drain (figure 4), on
// their own: the drain's 16 MiB of standard error (64-byte lines), handed over in the 64 KiB
// pieces a pipe gives, through the step tracker (build_progress) and the latest line
// (latest_line), beside a plain memchr for the line ends of the same bytes.
//
//   bench_tracker RUNS
#include "measure.h"
#include "packaging/build_progress.h"
#include "packaging/latest_line.h"
#include "report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace exe_packer;
using namespace exe_packer::bench;

constexpr std::size_t piece_bytes = 64 * 1024;

// Milliseconds to hand all of bytes to sink, a pipe's read at a time.
template <typename Sink> double fed_ms(std::string_view bytes, Sink&& sink) {
    const std::int64_t started = now_ns();
    for (std::size_t at = 0; at < bytes.size(); at += piece_bytes) {
        sink(bytes.substr(at, piece_bytes));
    }
    return static_cast<double>(now_ns() - started) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    const std::string line = std::string(63, 'e') + '\n';
    std::string report;
    report.reserve(std::size_t{16} << 20);
    while (report.size() < (std::size_t{16} << 20)) {
        report += line;
    }
    std::vector<double> plain_ms, progress_ms, latest_ms;
    std::size_t line_ends = 0;
    for (int run = -1; run < runs; ++run) {
        const double plain = fed_ms(report, [&line_ends](std::string_view piece) {
            for (const char* at = piece.data();
                 (at = static_cast<const char*>(std::memchr(
                      at, '\n', static_cast<std::size_t>(piece.end() - at)))) != nullptr;
                 ++at) {
                ++line_ends;
            }
        });
        build_progress progress;
        const double tracked =
            fed_ms(report, [&](std::string_view piece) { progress.append(piece); });
        latest_line latest;
        const double kept = fed_ms(report, [&](std::string_view piece) { latest.append(piece); });
        if (run >= 0) {
            plain_ms.push_back(plain);
            progress_ms.push_back(tracked);
            latest_ms.push_back(kept);
        }
    }
    if (line_ends == 0) {
        return 1;
    }
    report_row("4t",
               "16 MiB of 64-byte lines in 64 KiB reads: the step tracker vs memchr of the "
               "line ends",
               median(progress_ms), median(plain_ms), "ms");
    report_row("4t", "the same: the latest line vs memchr of the line ends", median(latest_ms),
               median(plain_ms), "ms");
    return 0;
}
