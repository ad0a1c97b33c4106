#include "measure.h"
#include "report.h"
#include "win32_modes.h"
#include "win32_session.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace exe_packer::bench {

namespace {

constexpr long mib = 1024 * 1024;

// Under Wine the program is a Unix process: its /proc entry gives its real resident memory,
// which the working set Wine reports does not. /proc/self would name the Wine server, which
// opens files for it: the process is the one whose command line is this program's.
std::wstring find_unix_status() {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring unix_self = self;
    if (unix_self.size() > 2 && unix_self[1] == L':') {
        unix_self.erase(0, 2);
    }
    std::replace(unix_self.begin(), unix_self.end(), L'\\', L'/');
    const std::filesystem::path self_path(unix_self);
    const std::string wanted = self_path.string() + '\0' + "report-memory" + '\0';
    for (const auto& entry : std::filesystem::directory_iterator(L"Z:\\proc")) {
        const std::wstring name = entry.path().filename().wstring();
        if (name.empty() || !std::all_of(name.begin(), name.end(), iswdigit)) {
            continue;
        }
        std::ifstream cmdline(entry.path() / L"cmdline", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(cmdline)), {});
        if (text.starts_with(wanted)) {
            return (entry.path() / L"status").wstring();
        }
    }
    throw std::runtime_error("cannot find this program's Unix process in /proc");
}

const std::wstring& unix_status() {
    static const std::wstring path = find_unix_status();
    return path;
}

long unix_status_kib(const std::string& field) {
    std::ifstream status{std::filesystem::path(unix_status())};
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    throw std::runtime_error("no " + field + " in /proc/<pid>/status");
}

void reset_unix_peak() {
    const std::filesystem::path status(unix_status());
    std::ofstream clear_refs{status.parent_path() / L"clear_refs"};
    clear_refs << "5";
    if (!clear_refs.flush()) {
        throw std::runtime_error("cannot reset the peak of resident memory");
    }
}

std::int64_t system_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// One MiB as the tool writes it: numbered lines of 64 bytes, or one piece of a line that has no
// end (the tool writes the piece again and again).
void write_block(const std::wstring& path, bool one_line) {
    std::string block;
    for (long line = 0; static_cast<long>(block.size()) < mib; ++line) {
        std::string text = "ERROR: line " + std::to_string(line) + " of the report ";
        text.resize(62, '.');
        block += text + (one_line ? ".." : "\r\n");
    }
    block.resize(mib);
    std::ofstream(std::filesystem::path(path), std::ios::binary) << block;
}

struct memory_figures {
    double growth_mib = 0;
    double at_box_mib = 0;
    double end_to_box_ms = 0;
};

memory_figures one_run(const window_in_process& window, const std::wstring& end_file) {
    DeleteFileW(end_file.c_str());
    reset_unix_peak();
    const long idle_kib = unix_status_kib("VmRSS");
    memory_figures figures;
    std::int64_t box_ns = 0;
    time_to_box(
        window.controls.root,
        [&] { SendMessageW(window.controls.start_packing_button, BM_CLICK, 0, 0); },
        [&](HWND) {
            box_ns = system_ns();
            figures.growth_mib = static_cast<double>(unix_status_kib("VmHWM") - idle_kib) / 1024;
            figures.at_box_mib = static_cast<double>(unix_status_kib("VmRSS") - idle_kib) / 1024;
        });
    std::int64_t end_ns = 0;
    if (!(std::ifstream{std::filesystem::path(end_file)} >> end_ns)) {
        throw std::runtime_error("the stand-in did not say when it ended");
    }
    figures.end_to_box_ms = static_cast<double>(box_ns - end_ns) / 1e6;
    return figures;
}

std::vector<long> report_sizes() {
    const std::wstring given = variable(L"BENCH_REPORT_MIB");
    std::wistringstream in(given.empty() ? L"10 100 300" : given);
    std::vector<long> sizes;
    for (long size = 0; in >> size;) {
        sizes.push_back(size);
    }
    return sizes;
}

void report(const std::string& what, const std::vector<memory_figures>& runs, long size) {
    std::vector<double> growth, at_box, end_to_box;
    for (const memory_figures& figures : runs) {
        growth.push_back(figures.growth_mib);
        at_box.push_back(figures.at_box_mib);
        end_to_box.push_back(figures.end_to_box_ms);
    }
    report_row("7w", what + ": peak resident growth vs the report", median(growth),
               static_cast<double>(size), "MiB", 2.0);
    report_value("7w", what + ": resident growth while the box is up", median(at_box), "MiB", "-");
    report_value("7w", what + ": the tool's end to the box", median(end_to_box), "ms",
                 "<= 2000 ms");
}

} // namespace

int report_memory(int runs) {
    const std::wstring temp = variable(L"TEMP");
    const std::wstring block_path = temp + L"\\exe-packer-bench-memory-block.txt";
    const std::wstring end_file = temp + L"\\exe-packer-bench-memory-end.txt";
    SetEnvironmentVariableW(L"STAND_IN_STDERR", block_path.c_str());
    SetEnvironmentVariableW(L"STAND_IN_END_FILE", end_file.c_str());
    put_stand_in_first();
    window_in_process window;
    for (const bool one_line : {false, true}) {
        write_block(block_path, one_line);
        for (const long size : report_sizes()) {
            SetEnvironmentVariableW(L"STAND_IN_STDERR_REPEAT", std::to_wstring(size).c_str());
            for (const wchar_t* exit_status : {L"0", L"1"}) {
                SetEnvironmentVariableW(L"STAND_IN_EXIT", exit_status);
                std::vector<memory_figures> figures;
                for (int run = 0; run < runs; ++run) {
                    figures.push_back(one_run(window, end_file));
                }
                report("Win32 under Wine: " + std::to_string(size) + " MiB " +
                           (one_line ? "in one line" : "of short lines") + ", exit " +
                           (exit_status[0] == L'0' ? "0" : "1"),
                       figures, size);
            }
        }
    }
    DeleteFileW(block_path.c_str());
    DeleteFileW(end_file.c_str());
    return 0;
}

} // namespace exe_packer::bench
