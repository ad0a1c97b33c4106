/*
 * Joins a program and its arguments into the single string a Windows process is started with,
 * quoted so that the usual C runtime parsing gives back the same values. The first element follows
 * the program name's rule and the others the argument rule. A separate check measures the finished
 * line in UTF-16 units, since its UTF-8 size would overstate non-ASCII text.
 */
#include "windows_command_line.h"

#include "utf8.h"

#include <cstddef>
#include <stdexcept>

namespace exe_packer {
namespace {

// An empty value needs quotes too, or it would vanish between the separating spaces.
bool needs_quotes(std::string_view value) {
    return value.empty() || value.find_first_of(" \t\n\v\"") != std::string_view::npos;
}

} // namespace

// Backslashes are not escapes in the program name, so none are doubled here and a quote inside it
// cannot be expressed.
std::string quote_windows_program_name(std::string_view program) {
    if (program.find('"') != std::string_view::npos) {
        throw std::invalid_argument("a program name cannot contain a double quote");
    }
    if (!needs_quotes(program)) {
        return std::string(program);
    }
    std::string quoted = "\"";
    quoted.append(program);
    quoted.push_back('"');
    return quoted;
}

std::string quote_windows_argument(std::string_view argument) {
    if (!needs_quotes(argument)) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    std::size_t pending_backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++pending_backslashes;
            continue;
        }
        if (c == '"') {
            // Each backslash before a quote is doubled, and the quote itself escaped.
            quoted.append(pending_backslashes * 2 + 1, '\\');
        } else {
            quoted.append(pending_backslashes, '\\');
        }
        pending_backslashes = 0;
        quoted.push_back(c);
    }
    // Backslashes before the closing quote are doubled so that it stays a closing quote.
    quoted.append(pending_backslashes * 2, '\\');
    quoted.push_back('"');
    return quoted;
}

std::string build_windows_command_line(const std::vector<std::string>& cmd) {
    std::string line;
    for (std::size_t index = 0; index < cmd.size(); ++index) {
        if (index == 0) {
            line = quote_windows_program_name(cmd[index]);
        } else {
            line.push_back(' ');
            line.append(quote_windows_argument(cmd[index]));
        }
    }
    return line;
}

// Expects valid UTF-8, as it counts lead bytes only: a three-byte character adds 1, a four-byte
// one 2.
std::size_t utf16_length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        if (!is_continuation_byte(c)) {
            // A lead byte of four marks a character past U+FFFF: a surrogate pair.
            units += static_cast<unsigned char>(c) >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// The added one is the terminating null.
bool exceeds_windows_command_line_limit(std::string_view command_line) {
    return utf16_length(command_line) + 1 > windows_command_line_limit;
}

} // namespace exe_packer
