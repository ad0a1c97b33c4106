// The Win32 benchmarks under Wine: each prints rows of a Markdown table, ours beside the
// reference measured in the same run. Usage:
//   bench_win32 startup RUNS | press RUNS | drain RUNS | long-box RUNS | latency RUNS
//             | report-memory RUNS
//             | real-build PYTHON_DIR RUNS
// (startup-child is the start-up benchmark's own child; with BENCH_PACED_LINES set, a copy of
// this program named pyinstaller.exe is the latency benchmark's tool). The window is the program's
// own, made by the front end's library in this process; the benchmark adds only its own clock.
#include "boxes/message_boxes.h"
#include "boxes/scrolling_message_box.h"
#include "controls/text_view.h"
#include "measure.h"
#include "packaging/texts.h"
#include "packing_window.h"
#include "platform/com_apartment.h"
#include "report.h"
#include "win32_modes.h"
#include "win32_session.h"
#include "window/main_window.h"
#include "window/message_loop.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <psapi.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <windows.h>

namespace exe_packer::bench {
namespace {

// Measures the packing window against references taken in the same process run, and prints the
// results as table rows. The mode named on the command line picks one benchmark. It usually
// prepares files and environment variables, makes the window in this process, presses its button,
// and times the same child command run directly. Children inherit the environment, so settings
// meant for them have to be in place before the press or the direct run. Samples gather in
// vectors, and medians, or the worst value for latency, go into the rows. Two modes turn the
// program itself into a child: one opens a window and reports its start-up, the other writes timed
// lines.
constexpr long mib = 1024 * 1024;

// Skips both empty values, because CreateFileW reports failure as INVALID_HANDLE_VALUE while other
// calls use null, and unique_ptr by itself filters out null alone.
struct handle_closer {
    void operator()(HANDLE handle) const {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};
using unique_handle = std::unique_ptr<void, handle_closer>;

double ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

// Runs a command line and waits; output to the NUL device when asked. Returns the exit code.
DWORD run_and_wait(std::wstring command_line, bool output_to_null, DWORD flags = 0) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    unique_handle null_device;
    if (output_to_null) {
        // The NUL handle has to be inheritable, and CreateProcessW below has to be told to
        // inherit, or the child would get a handle value that means nothing in its own process.
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        null_device.reset(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inherit, OPEN_EXISTING, 0, nullptr));
        // This flag makes the child take all three standard handles from the structure, so the
        // input is filled in as well although only the outputs are redirected.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = null_device.get();
        startup.hStdError = null_device.get();
    }
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line's buffer, which is why the string is taken by
    // value and passed as data() and not as a constant.
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, output_to_null, flags,
                        nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("CreateProcessW failed");
    }
    const unique_handle process_handle(process.hProcess);
    const unique_handle thread_handle(process.hThread);
    // The exit code is final only once the process has ended; asked earlier, GetExitCodeProcess
    // would give STILL_ACTIVE.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

// Runs a command line with both output streams on pipes, each drained by a thread of its own
// until it closes: standard output dropped, standard error kept. Returns the exit code.
DWORD run_and_drain(std::wstring command_line, std::size_t& kept_bytes) {
    // This makes both ends of both pipes inheritable; the read ends are taken back out below, so
    // that the child gets the write ends alone.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE out_read = nullptr;
    HANDLE out_write = nullptr;
    HANDLE err_read = nullptr;
    HANDLE err_write = nullptr;
    if (!CreatePipe(&out_read, &out_write, &inherit, 64 * 1024) ||
        !CreatePipe(&err_read, &err_write, &inherit, 64 * 1024)) {
        throw std::runtime_error("CreatePipe failed");
    }
    const unique_handle out_reader(out_read);
    const unique_handle err_reader(err_read);
    unique_handle out_writer(out_write);
    unique_handle err_writer(err_write);
    // If the child inherited the read ends, its own pipes would keep a reader even after this
    // process closed its side, and a write to them could block where it should fail.
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out_write;
    startup.hStdError = err_write;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        throw std::runtime_error("CreateProcessW failed");
    }
    const unique_handle process_handle(process.hProcess);
    const unique_handle thread_handle(process.hThread);
    // Only the child may hold the write ends now, or the reads would never end.
    out_writer.reset();
    err_writer.reset();
    // ReadFile fails with a broken pipe once the last write end is closed and the buffer is empty,
    // and that is what ends the loop. A null kept means the bytes are read and dropped, which
    // still keeps the child from blocking on a full pipe.
    const auto drain_into = [](HANDLE pipe, std::string* kept) {
        std::vector<char> buffer(64 * 1024);
        DWORD got = 0;
        while (ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
               got > 0) {
            if (kept != nullptr) {
                kept->append(buffer.data(), got);
            }
        }
    };
    std::string kept;
    // The two pipes must be read at the same time. Were one read to its end first, a child that
    // filled the other pipe's buffer would block in its write and never close the first, and both
    // processes would wait for good.
    std::thread out_thread(drain_into, out_read, nullptr);
    drain_into(err_read, &kept);
    out_thread.join();
    // A child can close its outputs before it exits, so the end of both pipes does not replace
    // this wait.
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    kept_bytes = kept.size();
    return code;
}

SIZE_T working_set() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
}

// The peak counts from the start of the process and does not fall when memory is given back, so it
// can tell the growth of a first run but not of a later, smaller one.
SIZE_T peak_working_set() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PeakWorkingSetSize;
}

// The bare reference for start-up: one top-level window without controls whose messages all go to
// DefWindowProcW. The background is a system colour index plus one, the form a window class
// accepts in place of a brush.
HWND make_minimal_window(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    window_class.lpszClassName = L"bench_minimal_window";
    RegisterClassExW(&window_class);
    return CreateWindowExW(0, window_class.lpszClassName, L"minimal", WS_OVERLAPPEDWINDOW,
                           CW_USEDEFAULT, CW_USEDEFAULT, 530, 220, nullptr, nullptr, instance,
                           nullptr);
}

// Runs in the child process. The parent's clock reading from just before the spawn comes in
// through the environment, so the start-up time includes the making of the process; the
// subtraction needs now_ns to count from the same origin in both processes.
int startup_child(const std::wstring& kind) {
    const std::int64_t spawned = std::stoll(variable(L"BENCH_SPAWN_NS"));
    const std::wstring result_path = variable(L"BENCH_RESULT_FILE");
    const win32::com_apartment apartment;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    if (kind == L"main") {
        win32::register_text_view_class(); // as the program starts
    }
    HWND root = kind == L"main" ? win32::create_packing_window(instance).controls.root
                                : make_minimal_window(instance);
    ShowWindow(root, SW_SHOWNORMAL);
    UpdateWindow(root);
    // Every window and control painted: no paint left in the queue.
    pump();
    // The high word tells what is in the queue now, and QS_PAINT stays set while a window of this
    // thread still has an area to paint. One pump may leave such areas behind, so it is repeated
    // until the bit clears.
    while (HIWORD(GetQueueStatus(QS_PAINT)) != 0) {
        pump();
    }
    // Taken before the idle second below, which belongs to the memory figure and not to the
    // start-up time.
    const double startup_ms = ms(now_ns() - spawned);
    // The window idles for one second but goes on handling messages. The wait wakes on input or
    // after 50 ms at the latest, so the end of the second is noticed without spinning.
    const std::int64_t idle_until = now_ns() + 1'000'000'000;
    while (now_ns() < idle_until) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        pump();
    }
    // Two numbers in the order the parent reads them: milliseconds to all painted, then the
    // working set in KiB.
    std::ofstream(std::filesystem::path(result_path))
        << startup_ms << ' ' << working_set() / 1024 << '\n';
    DestroyWindow(root);
    return 0;
}

// Starts this same program once per kind in each round. Round -1 warms the system's caches and is
// not counted, so RUNS of 5 makes six rounds and five samples of each kind. Taking both kinds in
// every round lets a drift in the machine's load touch them alike.
int startup(int runs) {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring result_path = variable(L"TEMP") + L"\\exe-packer-bench-startup.txt";
    SetEnvironmentVariableW(L"BENCH_RESULT_FILE", result_path.c_str());
    std::vector<double> main_ms, minimal_ms, main_kib, minimal_kib;
    for (int run = -1; run < runs; ++run) {
        for (const wchar_t* kind : {L"minimal", L"main"}) {
            // Without this, a child that failed would leave the result of the child before it in
            // place, and that would be read as its own.
            DeleteFileW(result_path.c_str());
            // Set as the last step before the spawn, since whatever comes after it counts as
            // start-up time.
            SetEnvironmentVariableW(L"BENCH_SPAWN_NS", std::to_wstring(now_ns()).c_str());
            run_and_wait(L"\"" + std::wstring(self) + L"\" startup-child " + kind, false);
            std::ifstream result{std::filesystem::path(result_path)};
            double startup_ms = 0;
            double resident_kib = 0;
            // The child's exit code is not looked at; a result file that is missing or incomplete
            // is what tells of its failure.
            if (!(result >> startup_ms >> resident_kib)) {
                throw std::runtime_error("the start-up child reported nothing");
            }
            // The second letter tells the kinds apart below: 'a' in "main", 'i' in "minimal".
            if (run >= 0) {
                (kind[1] == L'a' ? main_ms : minimal_ms).push_back(startup_ms);
                (kind[1] == L'a' ? main_kib : minimal_kib).push_back(resident_kib);
            }
        }
    }
    DeleteFileW(result_path.c_str());
    report_row("1w", "Win32 under Wine: start-up to all painted, main vs bare window",
               median(main_ms), median(minimal_ms), "ms", 1.15);
    report_row("2w", "Win32 under Wine: idle working set after 1 s, main vs bare window",
               median(main_kib) / 1024, median(minimal_kib) / 1024, "MiB", 1.10);
    return 0;
}

// Clicks the button with a sent message, so the handler runs inside the call, on this thread. The
// callers take what time_to_box returns as nanoseconds.
std::int64_t press_start(const win32::main_window_controls& controls) {
    return time_to_box(controls.root,
                       [&] { SendMessageW(controls.start_packing_button, BM_CLICK, 0, 0); });
}

std::wstring stand_in_command_line() {
    return L"\"" + std::wstring(EXE_PACKER_STAND_IN_EXE) +
           L"\" --onefile --noconsole --distpath dist app.py";
}

// First the whole press against the plain child process, then two probes that split the difference
// between them. All three loops leave out their round -1.
int press_runs(int runs) {
    put_stand_in_first();
    window_in_process window;
    std::vector<double> window_ms, direct_ms;
    for (int run = -1; run < runs; ++run) {
        const std::int64_t through_window = press_start(window.controls);
        const std::int64_t started = now_ns();
        // The reference is the child process alone, from its making to its end, without pipes,
        // reading or a box.
        if (run_and_wait(stand_in_command_line(), false) != 0) {
            throw std::runtime_error("the stand-in failed");
        }
        const std::int64_t direct = now_ns() - started;
        if (run >= 0) {
            window_ms.push_back(ms(through_window));
            direct_ms.push_back(ms(direct));
        }
    }
    report_row("3w",
               "Win32 under Wine: stand-in doing nothing, press to box vs CreateProcess-and-wait",
               median(window_ms), median(direct_ms), "ms");

    // Where the difference goes: the child made as the program makes it, without a console
    // window, and the success box alone, shown as the run shows it.
    std::vector<double> no_window_ms;
    // The reference for this probe is direct_ms from the loop above, so the two sides are measured
    // one after the other here and not in alternating rounds.
    for (int run = -1; run < runs; ++run) {
        const std::int64_t started = now_ns();
        run_and_wait(stand_in_command_line(), false, CREATE_NO_WINDOW);
        if (run >= 0) {
            no_window_ms.push_back(ms(now_ns() - started));
        }
    }
    report_row("3w", "of which: CreateProcess-and-wait with CREATE_NO_WINDOW vs without",
               median(no_window_ms), median(direct_ms), "ms");
    std::vector<double> box_ms;
    for (int run = -1; run < runs; ++run) {
        // Opens the box with no child process before it, so the figure holds nothing of the run.
        const std::int64_t box = time_to_box(window.root, [&] {
            win32::show_box(window.root, box_kind::information, text::success_title,
                            text::success_message);
        });
        if (run >= 0) {
            box_ms.push_back(ms(box));
        }
    }
    report_value("3w", "of which: the success box alone, shown to visible", median(box_ms), "ms",
                 "probe");
    return 0;
}

// A real build of a one-line script with the real Windows packaging tool of python_dir (the
// Windows CPython of scripts/setup_windows_tool.sh), through the window against the same command
// run directly, each from a work directory without the tool's work files of the build before.
int real_build(const std::wstring& python_dir, int runs) {
    // The name holds a space and characters outside ASCII, so both ways of building have to cope
    // with such a path.
    const std::filesystem::path work = std::filesystem::temp_directory_path() / L"exe-packer 实测";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    // The script, dist and the tool's work files are all named relative to the current directory,
    // which the child process inherits, so this has to come before the builds.
    SetCurrentDirectoryW(work.c_str());
    std::ofstream(work / L"hello.py") << "print('hello')\n";
    // The command below names the tool without a directory, and CreateProcessW looks it up along
    // this process's PATH. The given Python's directories go in front so that its tool is found
    // before another one.
    SetEnvironmentVariableW(
        L"PATH", (python_dir + L";" + python_dir + L"\\Scripts;" + variable(L"PATH")).c_str());
    // A file or directory that is not there is no error for these calls, so the first clean,
    // before any build, passes too.
    const auto clean = [&] {
        std::filesystem::remove_all(work / L"build");
        std::filesystem::remove_all(work / L"dist");
        std::filesystem::remove(work / L"hello.spec");
    };
    const std::wstring command = L"pyinstaller.exe --onefile --noconsole --distpath dist hello.py";
    window_in_process window;
    SendMessageW(window.controls.path_rows[0].path, WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"hello.py"));
    std::vector<double> window_s, direct_s;
    std::size_t kept = 0;
    // The first build fills the tool's own cache; it is not counted.
    for (int run = -1; run < runs; ++run) {
        clean();
        const std::int64_t started = now_ns();
        // The direct build has both of its outputs drained through pipes and its standard error
        // kept; the size that comes back is not used here.
        if (run_and_drain(command, kept) != 0) {
            throw std::runtime_error("the packaging tool failed");
        }
        const std::int64_t direct = now_ns() - started;
        // Needed between the two builds of a round: the second would otherwise find the first
        // one's work files, and hello.exe of the direct build would satisfy the check below even
        // if the window built nothing.
        clean();
        const std::int64_t through_window = press_start(window.controls);
        // press_start gives back only a time, so the program file is what proves that the build
        // through the window succeeded.
        if (!std::filesystem::exists(work / L"dist" / L"hello.exe")) {
            throw std::runtime_error("the build through the window made no program");
        }
        if (run >= 0) {
            direct_s.push_back(ms(direct) / 1000);
            window_s.push_back(ms(through_window) / 1000);
        }
    }
    clean();
    report_row(
        "3v",
        "Win32 under Wine, real build of a one-line script: through the window vs run directly",
        median(window_s), median(direct_s), "s", 1.02);
    return 0;
}

// Compares the press, with a child that writes a lot to both streams, against two references: the
// same child writing to NUL, and a plain drain of its pipes. No round is left out here, because
// the memory figure needs the very first one.
int drain(int runs) {
    const std::wstring block_path = variable(L"TEMP") + L"\\exe-packer-bench-block.txt";
    {
        // Binary mode keeps "\r\n" at two bytes, so each line is 62 + 2 = 64 bytes and 16384 of
        // them make exactly 1 MiB. The enclosing block closes the file, and so flushes it, before
        // a child reads it.
        std::ofstream block(std::filesystem::path(block_path), std::ios::binary);
        const std::string line = std::string(62, 'e') + "\r\n";
        for (long written = 0; written < mib; written += 64) {
            block << line;
        }
    }
    constexpr long stderr_mib = 16;
    // A long has 32 bits on Windows: 512 * mib is 536870912 and fits, while 2048 * mib would
    // overflow.
    SetEnvironmentVariableW(L"STAND_IN_STDOUT_BYTES", std::to_wstring(512 * mib).c_str());
    SetEnvironmentVariableW(L"STAND_IN_STDERR", block_path.c_str());
    SetEnvironmentVariableW(L"STAND_IN_STDERR_REPEAT", std::to_wstring(stderr_mib).c_str());
    put_stand_in_first();
    window_in_process window;

    // Taken after the window is made, so that the growth is counted from a process that already
    // has it.
    const SIZE_T before = working_set();
    std::vector<double> window_ms, null_ms, pipe_ms;
    double first_growth_mib = 0;
    for (int run = 0; run < runs; ++run) {
        window_ms.push_back(ms(press_start(window.controls)));
        if (run == 0) {
            // Read between the first press and the plain drain. That drain keeps 16 MiB of
            // standard error in this same process and would raise the peak, and with it the figure
            // meant for the window.
            first_growth_mib = static_cast<double>(peak_working_set() - before) / mib;
        }
        const std::int64_t started = now_ns();
        if (run_and_wait(stand_in_command_line(), true) != 0) {
            throw std::runtime_error("the stand-in failed");
        }
        null_ms.push_back(ms(now_ns() - started));
        std::size_t kept = 0;
        const std::int64_t drained = now_ns();
        // The block of 1 MiB repeated 16 times has to arrive whole, 16777216 bytes; the time of a
        // shorter read would be no fair reference.
        if (run_and_drain(stand_in_command_line(), kept) != 0 ||
            kept != static_cast<std::size_t>(stderr_mib * mib)) {
            throw std::runtime_error("the plain drain lost standard error");
        }
        pipe_ms.push_back(ms(now_ns() - drained));
    }
    DeleteFileW(block_path.c_str());
    report_row("4w", "Win32 under Wine: 512 MiB stdout + 16 MiB stderr, window vs both to NUL",
               median(window_ms), median(null_ms), "ms", 1.3);
    report_row("4w", "Win32 under Wine: the same, window vs a plain two-thread drain of both pipes",
               median(window_ms), median(pipe_ms), "ms", 1.3);
    // Three times the standard error plus 20 MiB: 3 * 16 + 20 = 68 MiB.
    const double limit = 3.0 * stderr_mib + 20;
    std::printf("| 4w | Win32 under Wine: peak working set growth, first run | %.2f MiB | - | - | "
                "<= %.0f MiB | %s |\n",
                first_growth_mib, limit, first_growth_mib <= limit ? "met" : "MISSED");
    return 0;
}

// Measures how the time to open the box and to scroll to its end grows from 1 MiB to 8 MiB of
// text, then puts 1 MiB into bare edit controls for comparison.
int long_box(int runs) {
    const std::wstring block_path = variable(L"TEMP") + L"\\exe-packer-bench-report.txt";
    {
        std::ofstream block(std::filesystem::path(block_path), std::ios::binary);
        for (long line = 0, written = 0; written < mib; ++line, written += 64) {
            std::string text = "ERROR: line " + std::to_string(line) + " of the report ";
            text.resize(62, '.');
            block << text << "\r\n";
        }
    }
    SetEnvironmentVariableW(L"STAND_IN_STDERR", block_path.c_str());
    SetEnvironmentVariableW(L"STAND_IN_EXIT", L"1");
    put_stand_in_first();
    window_in_process window;

    constexpr long sizes_mib[] = {1, 8};
    double open_ms[2] = {};
    double end_ms[2] = {};
    for (std::size_t size = 0; size < 2; ++size) {
        // The block file stays the same and only its repeat count changes. The child gets the
        // environment as it is when it is made, so the one window serves both sizes.
        SetEnvironmentVariableW(L"STAND_IN_STDERR_REPEAT",
                                std::to_wstring(sizes_mib[size]).c_str());
        std::vector<double> times;
        std::vector<double> scroll_times;
        // The scroll to the end, as the scroll bar's bottom does it, until it is painted.
        const auto scroll_to_end = [&](HWND box) {
            const HWND text = GetDlgItem(box, win32::scrolling_box_text_id);
            const std::int64_t started = now_ns();
            // The sent message returns once the scroll is handled, but its painting may still be
            // pending. RDW_UPDATENOW has that done before the clock is read again.
            SendMessageW(text, WM_VSCROLL, SB_BOTTOM, 0);
            RedrawWindow(text, nullptr, nullptr, RDW_UPDATENOW);
            scroll_times.push_back(ms(now_ns() - started));
        };
        for (int run = 0; run < runs; ++run) {
            // One press gives two samples: the time returned is the opening, and the callback adds
            // the scroll's time while the box is there.
            times.push_back(ms(time_to_box(
                window.controls.root,
                [&] { SendMessageW(window.controls.start_packing_button, BM_CLICK, 0, 0); },
                scroll_to_end)));
        }
        // Index 0 is the 1 MiB box and index 1 the 8 MiB box; the growth rows at the end divide
        // the second by the first.
        open_ms[size] = median(times);
        end_ms[size] = median(scroll_times);
        const std::string size_text = std::to_string(sizes_mib[size]) + " MiB";
        report_value("5w", "Win32 under Wine: failure box, " + size_text + ": press to box",
                     open_ms[size], "ms", "-");
        report_value("5w",
                     "Win32 under Wine: failure box, " + size_text + ": scroll to the end, painted",
                     end_ms[size], "ms", "-");
    }
    DeleteFileW(block_path.c_str());

    // Where the time goes: the same 1 MiB put into a bare multi-line edit control.
    std::wstring text;
    // Counts characters and not bytes: the text has as many characters as the 1 MiB block, but
    // takes 2 MiB in memory as UTF-16.
    for (long line = 0; static_cast<long>(text.size()) < mib; ++line) {
        std::wstring row = L"ERROR: line " + std::to_wstring(line) + L" of the report ";
        row.resize(62, L'.');
        text += row + L"\r\n";
    }
    // As it is and as the box makes it: wrapping its words, in the message font, 640 pixels wide.
    NONCLIENTMETRICSW metrics{};
    // The size has to be filled in before the call, which uses it to tell which layout of the
    // structure it was given.
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    const HFONT message_font = CreateFontIndirectW(&metrics.lfMessageFont);
    struct edit_probe {
        const char* what;
        DWORD style;
        int width;
        HFONT font;
    };
    // The first probe scrolls sideways and so has no lines to break. The second leaves out
    // ES_AUTOHSCROLL, which makes a multi-line edit control wrap its words and therefore measure
    // the text.
    const edit_probe probes[] = {
        {"of which: 1 MiB into a bare EDIT control (WM_SETTEXT + paint)",
         WS_HSCROLL | ES_AUTOHSCROLL, 800, nullptr},
        {"of which: 1 MiB into a bare word-wrapping EDIT control, message font, 640 px wide", 0,
         640, message_font},
    };
    for (const edit_probe& probe : probes) {
        std::vector<double> edit_ms;
        for (int run = 0; run < runs; ++run) {
            // A new control for each sample, so that none has to clear the text of the one before.
            HWND edit = CreateWindowExW(0, L"EDIT", L"",
                                        WS_POPUP | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE |
                                            ES_READONLY | ES_AUTOVSCROLL | probe.style,
                                        0, 0, probe.width, 600, window.root, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
            // Zero stands for the largest limit the control allows.
            SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);
            if (probe.font != nullptr) {
                SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(probe.font), FALSE);
            }
            // The clock starts after the control has its limit and its font, so the sample is the
            // text's layout and the first paint of it, which UpdateWindow does before it returns.
            const std::int64_t started = now_ns();
            SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
            UpdateWindow(edit);
            edit_ms.push_back(ms(now_ns() - started));
            DestroyWindow(edit);
        }
        report_value("5w", probe.what, median(edit_ms), "ms", "probe");
    }
    // The controls only borrow the font, so it is deleted after the last of them is destroyed.
    DeleteObject(message_font);
    // The limit is 8 * 1.25 = 10: the larger box may take up to ten times as long as the smaller.
    report_row(
        "5w",
        "Win32 under Wine: failure box open time, 8 MiB vs 1 MiB (linear = 8x, +25% for noise)",
        open_ms[1], open_ms[0], "ms", 8.0 * 1.25);
    report_row(
        "5w",
        "Win32 under Wine: failure box scroll to end, 8 MiB vs 1 MiB (linear = 8x, +25% for noise)",
        end_ms[1], end_ms[0], "ms", 8.0 * 1.25);
    return 0;
}

// The latency benchmark's tool: lines "LINE <n> <ns>" on standard error, <ns> the clock when
// the line was written, with gaps of 100 to 340 ms between them (a fixed pseudo-random order):
// each line stands long enough to be shown, and the lines land at every phase of the status
// line's pauses and of its clock.
int paced_child() {
    const int lines = std::stoi(variable(L"BENCH_PACED_LINES"));
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    unsigned state = 12345;
    for (int line = 0; line < lines; ++line) {
        // The clock is read while the line is put together, just before the write, so the time the
        // write itself takes counts as latency.
        const std::string text = "LINE " + std::to_string(line) + " " + std::to_string(now_ns()) +
                                 " INFO: Building step of the bundle\r\n";
        DWORD written = 0;
        // Written straight to the handle in one call, with no stream buffer that could hold the
        // line back.
        WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        // The unsigned arithmetic wraps at 32 bits by definition, so each run gets the same gaps.
        // The upper bits are used because the low bits of such a generator repeat quickly. The
        // first state is 3554416254; shifted it is 54236, which leaves 11 modulo 241, so the first
        // gap is 111 ms.
        state = state * 1103515245u + 12345u;
        Sleep(100 + (state >> 16) % 241);
    }
    return 0;
}

// The line number and write time of a "LINE <n> <ns>" found in text, or nothing.
std::optional<std::pair<int, std::int64_t>> paced_line_in(const std::wstring& text) {
    const std::size_t at = text.find(L"LINE ");
    if (at == std::wstring::npos) {
        return std::nullopt;
    }
    std::size_t number_end = 0;
    std::size_t time_end = 0;
    try {
        const int line = std::stoi(text.substr(at + 5), &number_end);
        const std::int64_t written = std::stoll(text.substr(at + 5 + number_end), &time_end);
        return std::make_pair(line, written);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// From each line's writing to its being seen: the first time each number was seen, less the
// time it was written.
struct line_latencies {
    // Guards the marks and the samples while saw changes them. The size of seen is read without
    // it, which holds because the vector keeps the length it was made with.
    std::mutex mutex;
    std::vector<bool> seen;
    std::vector<double> ms;

    explicit line_latencies(int lines) : seen(static_cast<std::size_t>(lines), false) {}
    void saw(const std::optional<std::pair<int, std::int64_t>>& line, std::int64_t at) {
        // Text with no line in it and numbers outside the expected range are dropped, so the index
        // below is within bounds.
        if (!line || line->first < 0 || static_cast<std::size_t>(line->first) >= seen.size()) {
            return;
        }
        const std::lock_guard lock(mutex);
        // The status line is read far more often than it changes, so the same number comes many
        // times; only its first sighting is a latency.
        if (!seen[static_cast<std::size_t>(line->first)]) {
            seen[static_cast<std::size_t>(line->first)] = true;
            // The member ms hides the function of the same name here, hence the qualified call.
            ms.push_back(bench::ms(at - line->second));
        }
    }
};

// The reference: the same tool's standard error read by a plain blocking reader, each line
// timed as it arrives.
void read_lines_plainly(std::wstring command_line, line_latencies& latencies) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE err_read = nullptr;
    HANDLE err_write = nullptr;
    if (!CreatePipe(&err_read, &err_write, &inherit, 64 * 1024)) {
        throw std::runtime_error("CreatePipe failed");
    }
    const unique_handle reader(err_read);
    unique_handle writer(err_write);
    SetHandleInformation(err_read, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    // Both of the child's outputs share the one pipe; the lines timed here come on standard error.
    startup.hStdOutput = err_write;
    startup.hStdError = err_write;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, &process)) {
        throw std::runtime_error("CreateProcessW failed");
    }
    const unique_handle process_handle(process.hProcess);
    const unique_handle thread_handle(process.hThread);
    // This process must give up its own write end, or ReadFile would go on waiting after the child
    // has ended.
    writer.reset();
    std::string pending;
    std::vector<char> buffer(64 * 1024);
    DWORD got = 0;
    while (ReadFile(err_read, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) &&
           got > 0) {
        // One clock reading for all the lines of a read, taken before they are parsed, so that the
        // work on one line does not count towards the next.
        const std::int64_t arrived = now_ns();
        pending.append(buffer.data(), got);
        // A read can end in the middle of a line. What follows the last line end stays in pending
        // until a later read completes it.
        for (std::size_t end = pending.find('\n'); end != std::string::npos;
             end = pending.find('\n')) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            // Widening byte by byte is enough because the tool's lines are plain ASCII. The '\r'
            // left at the end comes after the numbers and does not disturb the parsing.
            latencies.saw(paced_line_in(std::wstring(line.begin(), line.end())), arrived);
        }
    }
    WaitForSingleObject(process.hProcess, INFINITE);
}

// An empty list gives 0, since max_element would return the end iterator, which must not be
// dereferenced.
double worst(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// In each run the tool is started twice, once by the window, whose status line is polled, and once
// with a plain pipe reader. Both latencies are taken against the write time carried in the line
// itself.
int latency(int runs) {
    constexpr int lines = 30;
    constexpr double goal_ms = 200;
    // This program as the tool, under the name the window looks for.
    std::array<wchar_t, MAX_PATH> self{};
    GetModuleFileNameW(nullptr, self.data(), MAX_PATH);
    const std::filesystem::path tool_dir =
        std::filesystem::path(variable(L"TEMP")) / L"exe-packer-bench-latency";
    std::filesystem::create_directories(tool_dir);
    const std::filesystem::path tool = tool_dir / L"pyinstaller.exe";
    // A copy left behind by an interrupted run would make copy_file fail without this option.
    std::filesystem::copy_file(self.data(), tool,
                               std::filesystem::copy_options::overwrite_existing);
    SetEnvironmentVariableW(L"PATH", (tool_dir.wstring() + L";" + variable(L"PATH")).c_str());
    // The copied program inherits this variable and by it knows to write paced lines, whatever
    // arguments the window starts it with.
    SetEnvironmentVariableW(L"BENCH_PACED_LINES", std::to_wstring(lines).c_str());
    window_in_process window;
    const HWND status = window.controls.status_line;

    // These two only gather the samples of all runs. Each run has its own marks, because the line
    // numbers start again from 0.
    line_latencies shown(0);
    line_latencies piped(0);
    for (int run = 0; run < runs; ++run) {
        // The status line read as it is held, without a message to the window, every
        // millisecond: the reading wakes nothing that would not wake anyway.
        line_latencies run_shown(lines);
        std::atomic<bool> done{false};
        // The press keeps this thread busy until the run is over, so the polling needs a thread of
        // its own.
        std::thread reader([&] {
            std::array<wchar_t, 8192> text{};
            while (!done) {
                const int length =
                    InternalGetWindowText(status, text.data(), static_cast<int>(text.size()));
                // The clock is read after the text, so a line can be counted late by about the
                // length of one sleep, but not early.
                const std::int64_t at = now_ns();
                run_shown.saw(
                    paced_line_in(std::wstring(text.data(), static_cast<std::size_t>(length))), at);
                Sleep(1);
            }
        });
        press_start(window.controls);
        // Only after the join is run_shown free of the other thread, which is why its samples can
        // be read below without the lock.
        done = true;
        reader.join();
        shown.ms.insert(shown.ms.end(), run_shown.ms.begin(), run_shown.ms.end());

        line_latencies run_piped(lines);
        read_lines_plainly(L"\"" + tool.wstring() + L"\"", run_piped);
        piped.ms.insert(piped.ms.end(), run_piped.ms.begin(), run_piped.ms.end());
    }
    std::filesystem::remove_all(tool_dir);
    const auto row = [&](const char* what, double ours, double reference) {
        std::printf("| 6w | Win32 under Wine: %s | %.2f ms | %.2f ms | - | <= %.0f ms | %s |\n",
                    what, ours, reference, goal_ms, ours <= goal_ms ? "met" : "MISSED");
    };
    row("a line written to shown in the status line, median, vs read from a plain pipe",
        median(shown.ms), median(piped.ms));
    row("a line written to shown in the status line, worst, vs read from a plain pipe",
        worst(shown.ms), worst(piped.ms));
    // With 30 lines, 5 runs write 150. A line that was replaced before it was seen leaves no
    // sample and would not show in the median or the worst, so the number of lines seen has a row
    // of its own.
    const std::size_t written = static_cast<std::size_t>(lines) * static_cast<std::size_t>(runs);
    std::printf("| 6w | Win32 under Wine: lines shown in the status line vs read from the pipe, of "
                "%zu written | %zu | %zu | - | all %zu | %s |\n",
                written, shown.ms.size(), piped.ms.size(), written,
                shown.ms.size() == written ? "met" : "MISSED");
    std::fflush(stdout);
    return 0;
}

} // namespace
} // namespace exe_packer::bench

int wmain(int argc, wchar_t** argv) {
    using namespace exe_packer::bench;
    // Comes before the arguments are checked, because the copy acting as the tool gets a packaging
    // command line and not a mode. The exception for "latency" lets the benchmark itself start
    // even if the variable is already set.
    if (!variable(L"BENCH_PACED_LINES").empty() &&
        (argc < 2 || std::wstring(argv[1]) != L"latency")) {
        return paced_child();
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: bench_win32 startup|press|drain|long-box|latency|report-memory RUNS, "
                     "real-build PYTHON_DIR RUNS\n");
        return 2;
    }
    const std::wstring mode = argv[1];
    try {
        // Handled before the number is parsed: its argument is a kind of window, such as "main",
        // and stoi would throw on it.
        if (mode == L"startup-child") {
            return startup_child(argv[2]);
        }
        // For real-build this argument is the Python directory, and the number of runs is read
        // from the next one below.
        const int runs = mode == L"real-build" ? 0 : std::stoi(argv[2]);
        if (mode == L"startup") {
            return startup(runs);
        }
        if (mode == L"press") {
            return press_runs(runs);
        }
        if (mode == L"drain") {
            return drain(runs);
        }
        if (mode == L"long-box") {
            return long_box(runs);
        }
        if (mode == L"report-memory") {
            return report_memory(runs);
        }
        if (mode == L"latency") {
            return latency(runs);
        }
        if (mode == L"real-build" && argc >= 4) {
            return real_build(argv[2], std::stoi(argv[3]));
        }
    } catch (const std::exception& failure) {
        // A failed measurement and a RUNS that is not a number both end here with exit code 1. An
        // unknown mode, or real-build without its RUNS, falls through to exit code 2.
        std::fprintf(stderr, "%ls: %s\n", mode.c_str(), failure.what());
        return 1;
    }
    return 2;
}
