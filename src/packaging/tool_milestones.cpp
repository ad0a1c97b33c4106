#include "tool_milestones.h"

#include <algorithm>

namespace exe_packer {
namespace {

// The tool's log lines read "<milliseconds since it started> INFO: <message>"; the message of
// an INFO line, or nothing for any other line.
std::optional<std::string_view> info_message(std::string_view line) {
    // Every line of the tool's report passes here: a plain loop, not a search through a set.
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    constexpr std::string_view level = " INFO: ";
    if (digits == 0 || line.substr(digits, level.size()) != level) {
        return std::nullopt;
    }
    return line.substr(digits + level.size());
}

struct announcement {
    std::string_view start; // of the message
    milestone reached;
};

// The names of the steps' own lines as PyInstaller 5 and 6 write them: "checking Analysis"
// when a step begins, then "Building Analysis because …" / "Running Analysis …" (6) /
// "running Analysis …" (5), "Building PYZ (ZlibArchive) …", "Building PKG (CArchive) …",
// "Building EXE from …" when it is redone. "checking Tree" and "Building Tree" are no step.
constexpr std::array step_lines{
    announcement{"checking Analysis", milestone::analysis},
    announcement{"Building Analysis ", milestone::analysis},
    announcement{"Running Analysis ", milestone::analysis},
    announcement{"running Analysis ", milestone::analysis},
    announcement{"checking PYZ", milestone::pyz},
    announcement{"Building PYZ ", milestone::pyz},
    announcement{"checking PKG", milestone::pkg},
    announcement{"Building PKG ", milestone::pkg},
    announcement{"checking EXE", milestone::exe},
    announcement{"Building EXE ", milestone::exe},
};

// The analysis's own milestones, as 6 / 5 write them. Of the lines that start "Analyzing ",
// the one that names the script is what is left after the others.
constexpr std::array analysis_lines{
    announcement{"Analyzing modules for base_library.zip", milestone::standard_library},
    announcement{"Analyzing base_library.zip", milestone::standard_library},
    announcement{"Caching module dependency graph", milestone::graph_cached},
    announcement{"Processing module hooks", milestone::hooks},
    announcement{"Looking for dynamic libraries", milestone::libraries},
    announcement{"Warnings written to ", milestone::warnings},
    announcement{"Build complete!", milestone::complete},
};
constexpr std::array other_analyzing{
    std::string_view("Analyzing run-time hooks"),
    std::string_view("Analyzing hidden import"),
};

// "Processing standard module hook 'hook-encodings.py' …" (6), "Loading module hook
// 'hook-encodings.py' …" (5): while the standard library is analysed, each is the next of its
// milestones, up to the fourth.
std::optional<milestone> next_library_hook(std::string_view message,
                                           std::optional<milestone> reached) {
    if (!message.starts_with("Processing standard module hook ") &&
        !message.starts_with("Loading module hook ")) {
        return std::nullopt;
    }
    if (!reached || *reached < milestone::standard_library ||
        *reached >= milestone::library_hook_4) {
        return std::nullopt;
    }
    return static_cast<milestone>(static_cast<int>(*reached) + 1);
}

template <std::size_t size>
std::optional<milestone> first_start(std::string_view message,
                                     const std::array<announcement, size>& table) {
    // Most messages part from every start at their first two letters: compared before the rest.
    const auto* const found = std::find_if(table.begin(), table.end(), [&](const announcement& a) {
        return message.size() >= a.start.size() && message[0] == a.start[0] &&
               message[1] == a.start[1] && message.starts_with(a.start);
    });
    return found == table.end() ? std::nullopt : std::optional(found->reached);
}

std::optional<milestone> milestone_of_message(std::string_view message,
                                              std::optional<milestone> reached) {
    if (const auto step = first_start(message, step_lines)) {
        return step;
    }
    if (const auto analysed = first_start(message, analysis_lines)) {
        return analysed;
    }
    if (message.starts_with("Analyzing ")) {
        const bool other = std::any_of(other_analyzing.begin(), other_analyzing.end(),
                                       [&](std::string_view o) { return message.starts_with(o); });
        return other ? std::nullopt : std::optional(milestone::script);
    }
    return next_library_hook(message, reached);
}

} // namespace

int step_of(milestone reached) {
    if (reached >= milestone::exe) {
        return 4;
    }
    if (reached >= milestone::pkg) {
        return 3;
    }
    return reached >= milestone::pyz ? 2 : 1;
}

std::optional<milestone> milestone_of_line(std::string_view line,
                                           std::optional<milestone> reached) {
    const std::optional<std::string_view> message = info_message(line);
    if (!message) {
        return std::nullopt;
    }
    // Most lines are of no milestone: tell them by their first letter.
    switch (message->empty() ? '\0' : message->front()) {
    case 'A':
    case 'B':
    case 'C':
    case 'L':
    case 'P':
    case 'R':
    case 'W':
    case 'c':
    case 'r':
        return milestone_of_message(*message, reached);
    default:
        return std::nullopt;
    }
}

// Where the shares come from: the span from "checking Analysis" to the tool's last line, in
// the milliseconds each line begins with, and each milestone's median place in it over several
// builds of three scripts (print("hello"); a tkinter window; an import of a module that exists
// nowhere), each built afresh, then once more after an edit of the script (the analysis and
// the archive redone, the module archive reused), then with --clean. A build that reuses its
// analysis passes all four steps within half a second on Linux, two on Wine, so its shares
// matter little; its lines are the same step lines. The tool spends the time before "checking
// Analysis" starting up (0.2 s on Linux, 3 to 7 s under Wine): no step is shown then.
//
// Linux: x86-64, PyInstaller 6.22.3 on CPython 3.11, nine builds of 6.6 to 10.4 s. The
// standard library's analysis takes half, the archive (silent while it compresses) 40 %.
// PyInstaller 5.13.2 there: the same lines but three library hooks; graph cached at 0.40, PYZ
// 0.48, PKG 0.50, EXE 0.99.
constexpr milestone_shares linux_tool_shares_measured{{
    0.0,
    0.004,
    0.093,
    0.119,
    0.285,
    0.315,
    0.524,
    0.529,
    0.530,
    0.536,
    0.571,
    0.574,
    0.588,
    0.995,
    0.999,
}};

// Windows: the Windows CPython 3.13 with PyInstaller 6.22.3 under Wine 8.0 on the same
// machine, eleven builds of 21.5 to 30.2 s (code page 1252; 936 for the import of a missing
// module and for the tkinter window in a folder named 打包 测试, fresh and with --clean). The
// standard library's analysis takes four fifths, the archive a tenth.
constexpr milestone_shares windows_tool_shares_measured{{
    0.0,
    0.003,
    0.337,
    0.461,
    0.507,
    0.633,
    0.789,
    0.793,
    0.794,
    0.798,
    0.871,
    0.875,
    0.886,
    0.991,
    0.999,
}};

const milestone_shares linux_tool_shares = linux_tool_shares_measured;
const milestone_shares windows_tool_shares = windows_tool_shares_measured;

const milestone_shares& native_tool_shares() {
#ifdef _WIN32
    return windows_tool_shares;
#else
    return linux_tool_shares;
#endif
}

} // namespace exe_packer
