// The contract every front end keeps, as one table of cases that knows no toolkit: the Qt and
// the Win32 suites drive their real windows through it, and the core's own suite drives
// start_packing through it, which proves the table itself. Every text is UTF-8; the expected
// boxes are spelled out as the user reads them, not taken from the program's texts, so that a
// slip in those is caught.
#pragma once

#include "box_printer.h"
#include "packaging/outcome.h"
#include "packaging/packing_host.h"

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer::contract {

// The first half of the table: what is typed into py_file_path, icon_file_path and
// output_dir_path, and what the tool then receives, or the warning that comes instead of a run.
struct field_case {
    std::string_view name;
    packing_fields fields;
    std::vector<std::string> arguments{}; // what follows the tool's own name; empty: nothing runs
    std::optional<box> warning{};         // the one box, when nothing may run
};

const std::vector<field_case>& field_cases();

// A row by its name, in a test's report.
void PrintTo(const field_case& row, std::ostream* os);

// The second half: what the tool does, and the one box that follows.
enum class crash_kind {
    none,
    access_violation, // SIGSEGV; on Windows the exception EXCEPTION_ACCESS_VIOLATION
    abort,            // abort(): SIGABRT; on Windows the C runtime ends the process with 3
    killed,           // SIGKILL; on Windows TerminateProcess with status 1
};

// The warnings file a tool that exits 0 writes and then names at the end of its standard error,
// as the real one does: "8003 INFO: Warnings written to <path>" and after_path.
struct warnings_written {
    std::string contents; // "{script}" stands for the script's absolute path, as the tool has it
    std::string after_path = "\n";
    long filler_bytes = 0; // the file goes on with other scripts' entries, this many bytes or more
    // Named instead of a file of the stand-in's own, which then writes nothing: what the path
    // names is there already (a directory, a device).
    std::string named_path{};
};

struct tool_behaviour {
    std::string standard_error; // the bytes the tool writes there, as they are
    int exit_status = 0;        // when it does not crash
    crash_kind crash = crash_kind::none;
    // Closes its standard error once it has written it, and only ends a while later: the run
    // lasts until the tool has ended, not until its pipe has.
    bool closes_standard_error_early = false;
    long standard_output_bytes = 0; // written to standard output before the rest, and dropped
    std::optional<warnings_written> warnings{};
};

// Where a row's box is as given.
enum class holds_on {
    every_system,
    // The report is not UTF-8 as a whole, so it is read in the system's encoding: the box is as
    // given where that encoding is UTF-8 (a UTF-8 locale on Linux, code page 65001 on Windows).
    utf8_system,
};

// What a Windows front end sees beside the box given.
enum class on_windows {
    same_box,
    // An access violation is reported by the system on the tool's standard error as well
    // (Wine writes "wine: Unhandled page fault ..." there): the box's message begins with the
    // one given, and may go on after it.
    box_then_system_words,
};

// In a row's Windows message, the place of the system's description of the status the tool
// ended with: "：" and the description, on one line, or nothing where the system has none
// (Wine's ntdll has no message table).
inline constexpr std::string_view status_words = "{status words}";

struct tool_case {
    std::string_view name;
    tool_behaviour tool;
    box expected;         // as on POSIX, and on Windows too unless windows_message says otherwise
    bool scrolls = false; // long enough that its text alone takes the scrolling box
    holds_on where = holds_on::every_system;
    on_windows windows = on_windows::same_box;
    // The message on Windows where a crash is told otherwise there, with status_words in it.
    std::optional<std::string> windows_message{};
};

const std::vector<tool_case>& tool_cases();

// Whether text is the message a Windows front end shows for row: status_words matching as it
// says (nothing at all when words_expected is false), and, for box_then_system_words, anything
// after the rest.
bool is_windows_message(const tool_case& row, std::string_view text, bool words_expected);

void PrintTo(const tool_case& row, std::ostream* os);

// What the tool cases type into the fields: Chinese and spaces, which must not matter to them.
const packing_fields& tool_case_fields();

// Every variable the stand-in tool reads (tests/support/stand_in_tool.cpp), so that a test can
// clear them all before it sets a row's.
inline constexpr std::array<std::string_view, 23> stand_in_variables{"STAND_IN_RECORD",
                                                                     "STAND_IN_STDERR",
                                                                     "STAND_IN_STDERR_REPEAT",
                                                                     "STAND_IN_STDOUT_BYTES",
                                                                     "STAND_IN_CLOSE_STDERR",
                                                                     "STAND_IN_SLEEP_MS",
                                                                     "STAND_IN_WAIT_FOR",
                                                                     "STAND_IN_CRASH",
                                                                     "STAND_IN_EXIT",
                                                                     "STAND_IN_GRANDCHILD",
                                                                     "STAND_IN_PID_FILE",
                                                                     "STAND_IN_STEPS",
                                                                     "STAND_IN_WARNINGS",
                                                                     "STAND_IN_WARNINGS_TO",
                                                                     "STAND_IN_KEPT_WARNINGS",
                                                                     "STAND_IN_CLEAN_WAIT_FOR",
                                                                     "STAND_IN_WARNINGS_AFTER_PATH",
                                                                     "STAND_IN_WARNINGS_FILLER",
                                                                     "STAND_IN_WARNINGS_NAMED",
                                                                     "STAND_IN_REPLAY",
                                                                     "STAND_IN_REPLAY_SPEED",
                                                                     "STAND_IN_REPLAY_HOLD",
                                                                     "STAND_IN_REPLAY_HOLD_AT"};

struct environment_setting {
    std::string name;
    std::string value;

    // "NAME=value", as an environment block holds it.
    [[nodiscard]] std::string assignment() const { return name + '=' + value; }
    bool operator==(const environment_setting&) const = default;
};

// The files a front end's test keeps for the stand-in of a row, each a path (UTF-8) in a
// folder of its own.
struct stand_in_files {
    std::string standard_error; // what the tool writes to its standard error
    std::string warnings;       // the contents of its warnings file
    std::string after_path;     // what follows the path on the line that names that file
    std::string warnings_to;    // where the tool writes that file
};

// The files of stand_in_files the row needs, with their bytes: the front end writes them
// before the run.
struct file_to_write {
    std::string path;
    std::string bytes;
};
std::vector<file_to_write> stand_in_inputs(const tool_behaviour& tool, const stand_in_files& files);

// The stand-in's settings that make it behave as tool says, once the inputs are written.
std::vector<environment_setting> stand_in_settings(const tool_behaviour& tool,
                                                   const stand_in_files& files);

// The files of a row's stand-in, all in folder (UTF-8, with '/' after it).
stand_in_files stand_in_files_in(std::string_view folder);

} // namespace exe_packer::contract
