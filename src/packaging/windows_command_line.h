// Windows hands a child one command line, not a vector; the child's C runtime (and Python)
// split it again. This builds the line that splits back into exactly the given vector.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer {

// The program name is split by simpler rules (quotes group, backslashes are plain), so it is
// only put in quotes; it cannot hold a double quote, as no Windows file name can.
// Throws std::invalid_argument for a program name with a double quote in it.
std::string quote_windows_program_name(std::string_view program);

// One argument after the program name: unchanged when it needs no quotes, otherwise in quotes
// with backslashes doubled where they precede a quote or the closing quote.
std::string quote_windows_argument(std::string_view argument);

// The longest command line CreateProcessW takes, in UTF-16 code units, its terminating NUL
// included. Windows refuses a longer one (ERROR_FILENAME_EXCED_RANGE); Wine cuts it short and
// starts the tool with what is left, so the length is checked before anything starts.
inline constexpr std::size_t windows_command_line_limit = 32767;

// The length of a UTF-8 text in UTF-16 code units, as Windows counts it.
std::size_t utf16_length(std::string_view utf8);

// True when the command line, with its NUL, is longer than Windows takes.
bool exceeds_windows_command_line_limit(std::string_view command_line);

// cmd[0] as the program name, the rest as arguments, separated by single spaces.
std::string build_windows_command_line(const std::vector<std::string>& cmd);

} // namespace exe_packer
