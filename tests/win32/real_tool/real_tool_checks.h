// What the real-tool suite does with the program and with what the tool made: a pack through
// the window of a running exe-packer.exe, the processes of this Wine prefix, and checks of a
// Windows program that the tool built.
#pragma once

#include "program_process.h"
#include "ui_driver.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace exe_packer::win32::testing {

// A real build takes minutes on a small machine, longer under Wine: the waits for it are long.
inline constexpr std::chrono::minutes build_wait{30};

// Looks at condition every few milliseconds (a real build is no place to spin) until it holds;
// after limit, fails the test naming what it waited for.
bool wait_long(const std::function<bool()>& condition, std::string_view what,
               std::chrono::milliseconds limit = build_wait);

// What one press of 开始打包 showed: the status line's texts while the tool ran, each once, and
// the box it ended with.
struct packing_run {
    std::vector<std::wstring> status_lines;
    seen_box box;
};

// Fills the program's fields and presses its start button.
void start(const program_process& program, const field_texts& fields);

// The same, then watches the status line until the box comes, reads the box and closes it with
// 确定, and waits until the window takes input again.
packing_run pack(const program_process& program, const field_texts& fields);

std::wstring status_of(const program_process& program);

// Whether a status line text shows a line of the tool's own log (its "INFO:" lines), after the
// clock.
bool is_tool_line(std::wstring_view status);
bool showed_a_tool_line(const std::vector<std::wstring>& status_lines);

// The ids of the running processes of this Wine prefix with that file name.
std::vector<DWORD> running(std::wstring_view name);

// For failure messages: a text in UTF-8, the names in a folder, the status lines.
std::string utf8(std::wstring_view text);
std::string listing(const std::filesystem::path& folder);
std::string describe(const std::vector<std::wstring>& lines);

// A 64-bit x64 program for the GUI subsystem, as --noconsole asks.
void expect_windowed_x64_program(const std::filesystem::path& program);

// Its icon was made from the PNG file png, an image of two colours side by side: drawn the same
// way, the icon's two halves have the PNG's colours.
void expect_icon_made_from(const std::filesystem::path& program, const std::filesystem::path& png);

// Runs it with mark as its argument: it writes mark once its window is mapped, the window with
// that title is visible, and closing the window ends the program with 0.
void expect_runs_and_shows_its_window(const std::filesystem::path& program,
                                      const std::filesystem::path& mark, const std::wstring& title,
                                      const std::string& expected_mark);

// Runs it with one argument until it ends by itself; its exit code, or nothing when it could
// not be started or did not end.
std::optional<DWORD> run_to_its_end(const std::filesystem::path& program,
                                    const std::filesystem::path& argument);

} // namespace exe_packer::win32::testing
