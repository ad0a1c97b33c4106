// The Qt benchmarks: each prints rows of a Markdown table, ours beside the reference measured
// in the same run. Usage:
//   bench_qt startup RUNS | floor RUNS | press RUNS | drain RUNS | long-box RUNS | real-build
//   TOOL_DIR RUNS
//            | status LINES | report-memory RUNS
// (startup-child is the start-up benchmark's own child). Not a test: nothing here fails on a
// slow figure.
#include "qt_modes.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv) {
    using namespace exe_packer::bench;
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: %s startup|floor|press|drain|long-box|real-build|status|report-memory ...\n",
            argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    try {
        if (mode == "startup-child") {
            return startup_child(argc, argv, argv[2]);
        }
        if (mode == "startup") {
            return startup(argv[0], std::stoi(argv[2]));
        }
        if (mode == "floor") {
            return startup_floor(argv[0], std::stoi(argv[2]));
        }
        if (mode == "press") {
            return press_runs(argc, argv, std::stoi(argv[2]));
        }
        if (mode == "drain") {
            return drain(argc, argv, std::stoi(argv[2]));
        }
        if (mode == "long-box") {
            return long_box(argc, argv, std::stoi(argv[2]));
        }
        if (mode == "report-memory") {
            return report_memory(argv[0], std::stoi(argv[2]));
        }
        if (mode == "report-memory-child") {
            return report_memory_child(argc, argv);
        }
        if (mode == "status") {
            return status_latency(argc, argv, std::stoi(argv[2]));
        }
        if (mode == "real-build" && argc >= 4) {
            return real_build(argc, argv, argv[2], std::stoi(argv[3]));
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", mode.c_str(), failure.what());
        return 1;
    }
    std::fprintf(stderr, "unknown benchmark: %s\n", mode.c_str());
    return 2;
}
