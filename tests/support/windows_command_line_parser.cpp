#include "windows_command_line_parser.h"

#include <cstddef>

namespace exe_packer::testing {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> parse_windows_command_line(std::string_view line) {
    std::vector<std::string> argv;
    std::size_t at = 0;

    // The program name: quotes group and are dropped, backslashes are plain characters.
    std::string program;
    bool in_quotes = false;
    while (at < line.size() && (in_quotes || !is_blank(line[at]))) {
        if (line[at] == '"') {
            in_quotes = !in_quotes;
        } else {
            program.push_back(line[at]);
        }
        ++at;
    }
    argv.push_back(std::move(program));

    while (true) {
        while (at < line.size() && is_blank(line[at])) {
            ++at;
        }
        if (at >= line.size()) {
            break;
        }
        std::string argument;
        in_quotes = false;
        while (at < line.size() && (in_quotes || !is_blank(line[at]))) {
            std::size_t backslashes = 0;
            while (at < line.size() && line[at] == '\\') {
                ++backslashes;
                ++at;
            }
            if (at < line.size() && line[at] == '"') {
                // 2n backslashes and a quote: n backslashes and a quote that toggles;
                // 2n+1 backslashes and a quote: n backslashes and a literal quote.
                argument.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    argument.push_back('"');
                } else if (in_quotes && at + 1 < line.size() && line[at + 1] == '"') {
                    // "" inside quotes is a literal quote, and the quotes go on.
                    argument.push_back('"');
                    ++at;
                } else {
                    in_quotes = !in_quotes;
                }
                ++at;
            } else {
                argument.append(backslashes, '\\');
                if (at < line.size() && (in_quotes || !is_blank(line[at]))) {
                    argument.push_back(line[at]);
                    ++at;
                }
            }
        }
        argv.push_back(std::move(argument));
    }
    return argv;
}

} // namespace exe_packer::testing
