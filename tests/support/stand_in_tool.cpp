// A stand-in for the packaging tool, put first on the search path by the GUI and contract tests.
// It records the argument vector it received and then does what the test asks through its
// environment:
//   STAND_IN_RECORD         file to write every argument to, UTF-8, each followed by a NUL byte
//   STAND_IN_STDERR         file whose bytes are copied to standard error
//   STAND_IN_STDERR_REPEAT  how many times to copy them (default 1)
//   STAND_IN_STDOUT_BYTES   how many bytes to write to standard output
//   STAND_IN_CLOSE_STDERR   "1": close standard error after writing it, then go on
//   STAND_IN_STEPS          a path P: for each of the files P0, P1, ... in turn, waits for the
//                           file P<i>.go to appear (the test's say-so; given up after 60 s),
//                           then copies P<i>'s bytes to standard error and flushes them; after
//                           STAND_IN_STDERR, before the sleep (not with STAND_IN_CLOSE_STDERR)
//   STAND_IN_REPLAY         a real log of the tool, written to standard error at the tool's own
//                           pace (stand_in_replay.h), after STAND_IN_STEPS
//   STAND_IN_REPLAY_SPEED   how many times faster than the tool (default 1)
//   STAND_IN_REPLAY_HOLD    a path P: the n-th line of the log (from 0) that contains
//   STAND_IN_REPLAY_HOLD_AT this text waits, before it is written, for P<n>.go to appear (the
//                           test's say-so; given up after 60 s); the wait is not the tool's pace
//   STAND_IN_SLEEP_MS       how long to wait before ending
//   STAND_IN_WAIT_FOR       a file whose appearance ends the run, after the records are written
//                           and the sleep (looked for every 10 ms; given up after 60 s)
//   STAND_IN_CRASH          "segv" for an access violation, "abort" for abort(), "kill" to be
//                           killed outright (SIGKILL; on Windows, terminated with status 1)
//   STAND_IN_EXIT           the exit status (default 0)
//   STAND_IN_GRANDCHILD     "1": first start one more process of its own (a copy of itself that
//                           only waits STAND_IN_SLEEP_MS), as a real tool starts helpers;
//                           "leaves": the same, but the helper leaves at once what holds the
//                           tool's processes together (POSIX: setsid, a session and process
//                           group of its own; Windows: CREATE_BREAKAWAY_FROM_JOB, and the
//                           helper's pid is 0 when the job refuses that)
//   STAND_IN_PID_FILE       file that receives "<own pid> <grandchild pid or 0>\n", written
//                           whole (renamed into place) once both are running, before the wait
//   STAND_IN_WARNINGS       file whose bytes the stand-in writes as its warnings file, each
//                           "{script}" in them as the script argument's absolute path
//   STAND_IN_WARNINGS_TO    where it writes that warnings file; standard error then ends with
//                           "<ms> INFO: Warnings written to <that path>\n", as the real tool's
//                           does
//   STAND_IN_WARNINGS_AFTER_PATH  file whose bytes follow that path instead of "\n"
//   STAND_IN_WARNINGS_FILLER      bytes of other scripts' entries the warnings file goes on with
//   STAND_IN_WARNINGS_NAMED a path named on that line instead, with no file written
//   STAND_IN_KEPT_WARNINGS  file whose bytes stand for the warnings of an earlier analysis. With
//                           no "--clean" among the arguments, the stand-in writes them to
//                           build/<name>/warn-<name>.txt of its working directory (<name>: the
//                           script argument's file name without its extension) and names no
//                           warnings file, as the real tool does when it reuses the analysis of
//                           an unchanged script. With "--clean" it removes that file and then
//                           does as STAND_IN_WARNINGS says: a fresh analysis
//   STAND_IN_CLEAN_WAIT_FOR as STAND_IN_WAIT_FOR, in a run with "--clean" only
//   STAND_IN_END_FILE       file that receives the system clock (ns since 1970) as the stand-in
//                           ends, for a benchmark's time from the tool's end
#include "stand_in_replay.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <csignal>
#include <unistd.h>
#endif

#include <cerrno>
#include <system_error>

namespace {

long env_number(const char* name, long fallback) {
    const char* value = std::getenv(name);
    return value == nullptr ? fallback : std::strtol(value, nullptr, 10);
}

#ifdef _WIN32
std::string utf8_of_wide(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return utf8;
}
#endif

// A setting's text in UTF-8, as the tests wrote it: on Windows from the wide environment, so
// that a path with characters outside the ANSI code page (the build folder's name, say) comes
// through whole.
std::string env_text(const char* name) {
#ifdef _WIN32
    const std::wstring wide_name(name, name + std::strlen(name));
    const wchar_t* value = _wgetenv(wide_name.c_str());
    return value == nullptr ? std::string() : utf8_of_wide(value);
#else
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
#endif
}

std::filesystem::path path_of(const std::string& utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

void record(const std::vector<std::string>& arguments) {
    const std::string path = env_text("STAND_IN_RECORD");
    if (path.empty()) {
        return;
    }
    std::ofstream out(path_of(path), std::ios::binary | std::ios::trunc);
    for (const auto& argument : arguments) {
        out << argument << '\0';
    }
}

void write_standard_error() {
    const std::string path = env_text("STAND_IN_STDERR");
    if (!path.empty()) {
        std::ifstream in(path_of(path), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        for (long copy = env_number("STAND_IN_STDERR_REPEAT", 1); copy > 0; --copy) {
            std::fwrite(bytes.data(), 1, bytes.size(), stderr);
        }
    }
    std::fflush(stderr);
    if (env_text("STAND_IN_CLOSE_STDERR") == "1") {
        std::fclose(stderr);
    }
}

void write_standard_output() {
    long remaining = env_number("STAND_IN_STDOUT_BYTES", 0);
    const std::string chunk(64 * 1024, 'o');
    while (remaining > 0) {
        const auto size = static_cast<std::size_t>(
            remaining < static_cast<long>(chunk.size()) ? remaining : chunk.size());
        std::fwrite(chunk.data(), 1, size, stdout);
        remaining -= static_cast<long>(size);
    }
    std::fflush(stdout);
}

[[noreturn]] void crash(const std::string& how) {
    if (how == "abort") {
        std::abort();
    }
    if (how == "kill") {
#ifdef _WIN32
        TerminateProcess(GetCurrentProcess(), 1);
#else
        std::raise(SIGKILL);
#endif
    }
#ifdef _WIN32
    // No error report window and no debugger (Wine starts one): the process just ends with
    // the exception's code, as on a machine with error reporting turned off.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
    RaiseException(EXCEPTION_ACCESS_VIOLATION, EXCEPTION_NONCONTINUABLE, 0, nullptr);
#else
    std::raise(SIGSEGV);
#endif
    std::abort();
}

#ifdef _WIN32
using process_id = std::uint32_t;

process_id own_id() {
    return GetCurrentProcessId();
}

// A copy of this program that inherits nothing and does nothing but wait.
process_id start_grandchild(bool leaves) {
    SetEnvironmentVariableW(L"STAND_IN_GRANDCHILD", nullptr);
    SetEnvironmentVariableW(L"STAND_IN_PID_FILE", nullptr);
    SetEnvironmentVariableW(L"STAND_IN_RECORD", nullptr);
    SetEnvironmentVariableW(L"STAND_IN_STDERR", nullptr);
    SetEnvironmentVariableW(L"STAND_IN_STDOUT_BYTES", nullptr);
    std::wstring program(MAX_PATH, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
    std::wstring command_line = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    const DWORD flags = CREATE_NO_WINDOW | (leaves ? CREATE_BREAKAWAY_FROM_JOB : 0);
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, flags,
                        nullptr, nullptr, &startup, &started)) {
        // A job that allows no breakaway refuses such a process: no helper then.
        if (leaves && GetLastError() == ERROR_ACCESS_DENIED) {
            return 0;
        }
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    }
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return started.dwProcessId;
}
#else
using process_id = long;

process_id own_id() {
    return static_cast<long>(::getpid());
}

process_id start_grandchild(bool leaves) {
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::system_error(errno, std::generic_category());
    }
    if (child == 0) {
        if (leaves && ::setsid() < 0) {
            ::_exit(1);
        }
        // Nothing of its parent's pipes: only the wait.
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        std::this_thread::sleep_for(std::chrono::milliseconds(env_number("STAND_IN_SLEEP_MS", 0)));
        ::_exit(0);
    }
    return static_cast<long>(child);
}
#endif

void write_pid_file(process_id grandchild) {
    const std::string path = env_text("STAND_IN_PID_FILE");
    if (path.empty()) {
        return;
    }
    const std::string partial = path + ".partial";
    {
        std::ofstream out(path_of(partial), std::ios::binary | std::ios::trunc);
        out << own_id() << ' ' << grandchild << '\n';
    }
    std::remove(path.c_str());
    std::error_code ignored;
    std::filesystem::rename(path_of(partial), path_of(path), ignored);
}

void wait_for_file(const std::string& path) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code ignored;
    while (!std::filesystem::exists(path_of(path), ignored) &&
           std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool cleans(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), "--clean") != arguments.end();
}

// A test that needs the tool running while it acts on the window says when it may end.
void wait_for_release(const std::vector<std::string>& arguments) {
    if (const std::string path = env_text("STAND_IN_WAIT_FOR"); !path.empty()) {
        wait_for_file(path);
    }
    if (const std::string path = env_text("STAND_IN_CLEAN_WAIT_FOR");
        !path.empty() && cleans(arguments)) {
        wait_for_file(path);
    }
}

// A tool that takes its time: each piece of its report comes when the test has seen the last.
void write_paced_standard_error() {
    const std::string prefix = env_text("STAND_IN_STEPS");
    if (prefix.empty()) {
        return;
    }
    std::error_code ignored;
    for (int step = 0;; ++step) {
        const std::string piece = prefix + std::to_string(step);
        if (!std::filesystem::exists(path_of(piece), ignored)) {
            return;
        }
        wait_for_file(piece + ".go");
        std::ifstream in(path_of(piece), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::fwrite(bytes.data(), 1, bytes.size(), stderr);
        std::fflush(stderr);
    }
}

std::string file_bytes(const std::string& path) {
    std::ifstream in(path_of(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A real build's report as the tool wrote it, line by line at its pace.
void write_replayed_log() {
    const std::string log = env_text("STAND_IN_REPLAY");
    if (log.empty()) {
        return;
    }
    const std::string hold = env_text("STAND_IN_REPLAY_HOLD");
    stand_in_replay::replay(
        {file_bytes(log), env_number("STAND_IN_REPLAY_SPEED", 1),
         hold.empty() ? std::string() : env_text("STAND_IN_REPLAY_HOLD_AT"),
         [&hold](int held) { wait_for_file(hold + std::to_string(held) + ".go"); }});
}

std::string utf8_of(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string script_argument(const std::vector<std::string>& arguments);

// The warnings file's bytes with the script's absolute path put in, as the real tool writes it.
std::string warnings_for(const std::vector<std::string>& arguments, std::string bytes) {
    constexpr std::string_view placeholder = "{script}";
    const std::string script =
        utf8_of(std::filesystem::absolute(path_of(script_argument(arguments))));
    for (std::size_t at = bytes.find(placeholder); at != std::string::npos;
         at = bytes.find(placeholder, at + script.size())) {
        bytes.replace(at, placeholder.size(), script);
    }
    return bytes;
}

// Entries of another script's imports, at least bytes of them.
void write_filler(std::ofstream& out, long bytes) {
    const std::string line = "missing module named filler - imported by /elsewhere/other.py "
                             "(top-level)\n";
    std::string block;
    while (block.size() < 64 * 1024) {
        block += line;
    }
    for (long written = 0; written < bytes; written += static_cast<long>(block.size())) {
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

// The warnings file as the real tool writes it into its build folder, and names on its
// standard error.
void write_warnings_file(const std::vector<std::string>& arguments) {
    const std::string from = env_text("STAND_IN_WARNINGS");
    std::string to = env_text("STAND_IN_WARNINGS_TO");
    const std::string named = env_text("STAND_IN_WARNINGS_NAMED");
    if (!named.empty()) {
        to = named;
    } else if (from.empty() || to.empty()) {
        return;
    } else {
        std::ofstream out(path_of(to), std::ios::binary | std::ios::trunc);
        const std::string bytes = warnings_for(arguments, file_bytes(from));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        write_filler(out, env_number("STAND_IN_WARNINGS_FILLER", 0));
    }
    const std::string after_file = env_text("STAND_IN_WARNINGS_AFTER_PATH");
    const std::string line = "8003 INFO: Warnings written to " + to +
                             (after_file.empty() ? std::string("\n") : file_bytes(after_file));
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// The script among the arguments: the one after the value of --distpath, past --clean.
std::string script_argument(const std::vector<std::string>& arguments) {
    for (std::size_t index = 0; index + 2 < arguments.size(); ++index) {
        if (arguments[index] == "--distpath") {
            const std::size_t script = index + (arguments[index + 2] == "--clean" ? 3 : 2);
            return script < arguments.size() ? arguments[script] : std::string();
        }
    }
    return {};
}

// The analysis the real tool keeps in its build folder: reused, or with --clean redone.
// Returns whether it was reused, when no fresh warnings file is written.
bool keep_analysis(const std::vector<std::string>& arguments) {
    const std::string kept = env_text("STAND_IN_KEPT_WARNINGS");
    if (kept.empty()) {
        return false;
    }
    const std::u8string name = path_of(script_argument(arguments)).stem().u8string();
    const std::filesystem::path folder = std::filesystem::path(u8"build") / name;
    const std::filesystem::path file = folder / (u8"warn-" + name + u8".txt");
    if (cleans(arguments)) {
        std::filesystem::remove(file);
        return false;
    }
    std::filesystem::create_directories(folder);
    std::ifstream in(path_of(kept), std::ios::binary);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    return true;
}

void write_end_file() {
    if (const std::string path = env_text("STAND_IN_END_FILE"); !path.empty()) {
        std::ofstream(path_of(path), std::ios::binary | std::ios::trunc)
            << std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count()
            << '\n';
    }
}

int run(const std::vector<std::string>& arguments) {
    process_id grandchild = 0;
    if (const std::string helper = env_text("STAND_IN_GRANDCHILD");
        helper == "1" || helper == "leaves") {
        grandchild = start_grandchild(helper == "leaves");
    }
    write_pid_file(grandchild);
    record(arguments);
    write_standard_output();
    write_standard_error();
    write_paced_standard_error();
    write_replayed_log();
    if (!keep_analysis(arguments)) {
        write_warnings_file(arguments);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(env_number("STAND_IN_SLEEP_MS", 0)));
    wait_for_release(arguments);
    if (const std::string how = env_text("STAND_IN_CRASH"); !how.empty()) {
        crash(how);
    }
    write_end_file();
    return static_cast<int>(env_number("STAND_IN_EXIT", 0));
}

} // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    std::vector<std::string> arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.push_back(utf8_of_wide(argv[index]));
    }
    return run(arguments);
}
#else
int main(int argc, char** argv) {
    return run(std::vector<std::string>(argv, argv + argc));
}
#endif
