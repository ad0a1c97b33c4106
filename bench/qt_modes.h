// The Qt benchmarks, one function each; qt_bench_main.cpp picks one by its name.
#pragma once

#include <string>

namespace exe_packer::bench {

// Figures 1 and 2: start-up to the first painted frame and idle resident memory, the main
// window against a bare window, each in a fresh process started by this program.
int startup(const std::string& self, int runs);
// The child side of startup() and startup_floor(): shows one window ("main", "minimal",
// "program", "floor" or a probe's) and reports its start-up, its memory and its peak memory.
int startup_child(int argc, char** argv, const std::string& kind);
// Figures 1f and 2f: the program's own start (program_start.h) against its floor, the same
// widgets in plain Qt with nothing else, in the locale the benchmark runs in: start-up to the
// first painted frame and peak resident memory, each in a fresh process.
int startup_floor(const std::string& self, int runs);

// Figure 3: press-to-box through the window against exec-and-wait of the same tool.
int press_runs(int argc, char** argv, int runs);
// Figure 3: one real build through the window against the same command run directly.
int real_build(int argc, char** argv, const std::string& tool_dir, int runs);

// Figure 4: 512 MiB of standard output and 16 MiB of standard error through the window.
int drain(int argc, char** argv, int runs);

// Figure 5: the failure box with 1 MiB and 8 MiB of text.
int long_box(int argc, char** argv, int runs);

// Figure 7: peak resident memory and the time from the tool's end to the box, for reports of
// 10, 100 and 300 MiB (BENCH_REPORT_MIB), of short lines and of one line, exit 0 and 1.
// Each run in a fresh process of this program (self), report-memory-child.
int report_memory(const std::string& self, int runs);
int report_memory_child(int argc, char** argv);

// Figure 6: from a line the tool writes to the status line painted with it, for lines lines.
int status_latency(int argc, char** argv, int lines);

} // namespace exe_packer::bench
