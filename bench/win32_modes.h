// The Win32 benchmarks kept in files of their own; win32_bench.cpp picks one by its name.
#pragma once

namespace exe_packer::bench {

// Figure 7w: peak resident memory of the program's Unix process under Wine and the time from
// the tool's end to the box, for reports of 10, 100 and 300 MiB (BENCH_REPORT_MIB), of short
// lines and of one line, exit 0 and 1.
int report_memory(int runs);

} // namespace exe_packer::bench
