// What the user is told once a run has ended.
#pragma once

#include "packing_host.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer {

struct box {
    box_kind kind;
    std::string title;
    std::string message;
    box_buttons buttons = box_buttons::ok;
    box_text text = box_text::own_words;

    bool operator==(const box&) const = default;
};

// Every box the core hands a front end is made here: its title and message as visible_text
// makes them (visible_text.h): valid UTF-8 with LF line ends, no escape sequence, and U+FFFD for
// each NUL, control and bidirectional control. A front end shows them, and copies them, as
// they are.
box make_box(box_kind kind, std::string_view title, std::string_view message);

// The same for a message of two parts: heading (one line), a line feed, then detail. A long
// detail is copied once, not first into the message and then again.
box make_box(box_kind kind, std::string_view title, std::string_view heading,
             std::string_view detail);

// Success only when the tool exited by itself with status 0; its standard error is then only
// looked through for the tool's line that it ignored the icon, which adds a last line to the
// box. A success offers to open the folder of the new program. A failure's message is the
// tool's report under 打包失败！, with a line between them that says how the tool ended when it
// did not end by itself (tool_end.h).
box judge_outcome(const run_result& result);

// The modules the new program imports at its top level and the tool did not find.
struct missing_imports {
    std::string script_name;          // the script's file name, as the user knows it
    std::vector<std::string> modules; // in the order the tool listed them; none: nothing missing
};

// As above, but a success with missing modules is the warning that the program will fail at
// its start, with the same buttons.
box judge_outcome(const run_result& result, const missing_imports& missing);

// The same, taking the run's standard error over: a failure's report that shows as it is
// becomes the message in its own buffer, so that the report is not held twice.
box judge_outcome(run_result&& result, const missing_imports& missing);

// At most this many module names are listed; the count of all of them follows.
inline constexpr std::size_t most_missing_modules_named = 10;

// 警告: 打包成功，但生成的程序启动时会出错：, then 找不到 <script> 导入的模块：a、b (and 等 N 个
// past the names listed).
box missing_imports_box(const missing_imports& missing);

// The box for a failure to start the tool or to show its result.
box unexpected_error_box(std::string_view description);

// The box for a tool that could not be started: the description follows the tool's name, so
// that a user who has not installed it reads what is missing.
box failed_start_box(std::string_view tool, std::string_view description);

// The same for a tool that is not on the search path at all, with a line on how to install it.
box missing_tool_box(std::string_view tool, std::string_view description);

// The box for a folder that could not be opened (folder: a path, UTF-8). Where nothing can open
// it, a sentence that says so and names the folder for the user to open it another way;
// otherwise the system's description.
enum class open_failure_cause { no_file_manager, other };
box open_failure_box(std::string_view folder, open_failure_cause cause,
                     std::string_view description);

// A box too long for the screen keeps its message's first line in sight as a heading above
// the rest, which scrolls. A message without a line feed is all heading.
template <class Char> struct basic_message_parts {
    std::basic_string_view<Char> heading;
    std::basic_string_view<Char> body;
};
using message_parts = basic_message_parts<char>;
message_parts split_heading(std::string_view message);
// The same for the message as a front end holds it in wide characters (Windows) or in UTF-16
// (Qt), LF line ends.
basic_message_parts<wchar_t> split_heading(std::wstring_view message);
basic_message_parts<char16_t> split_heading(std::u16string_view message);

} // namespace exe_packer
