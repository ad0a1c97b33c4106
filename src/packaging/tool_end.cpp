/*
 * Sorts exit codes by bit tests and composes the sentence for a tool's abnormal end by putting
 * fixed words from text:: around a signal number or a hexadecimal status. A status description
 * first goes through one_line, which asks insert_length at each percent sign how many bytes to
 * replace. Nothing is shared between calls, so each result depends on its arguments and those
 * fixed words alone.
 */
#include "tool_end.h"

#include "texts.h"

#include <array>
#include <cstdio>

namespace exe_packer {

bool is_abnormal_exit_code(std::uint32_t code) noexcept {
    constexpr std::uint32_t error_severity = 0xC0000000U;
    constexpr std::uint32_t customer = 0x20000000U;
    // A C++ exception that nothing caught, as Microsoft's runtime raises it, is a customer code.
    constexpr std::uint32_t cpp_exception = 0xE06D7363U;
    // The C++ exception code needs its own test because it has bit 29 set, which the second test
    // rejects.
    return code == cpp_exception ||
           ((code & error_severity) == error_severity && (code & customer) == 0);
}

std::string signal_end_line(int signal, std::string_view name) {
    std::string line(text::signal_end_before_number);
    line.append(std::to_string(signal));
    if (!name.empty()) {
        line.append(text::signal_end_before_name);
        line.append(name);
        line.append(text::signal_end_after_name);
    } else {
        line.append(text::signal_end_without_name);
    }
    line.append(text::signal_end_after);
    return line;
}

namespace {

// Plain comparisons do not depend on the locale and accept negative chars, such as UTF-8 bytes
// where char is signed.
bool is_ascii_alpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

// How many bytes the insert at text[0] == '%' takes: FormatMessage's "%1" or "%1!s!", or a
// printf conversion such as "%08lx" or "%p"; 1 when it is no insert.
std::size_t insert_length(std::string_view text) {
    std::size_t at = 1;
    if (at < text.size() && text[at] >= '1' && text[at] <= '9') {
        while (at < text.size() && is_ascii_digit(text[at])) {
            ++at;
        }
        if (at < text.size() && text[at] == '!') {
            const std::size_t closing = text.find('!', at + 1);
            // An unclosed format takes the rest of the text; "%1!s!" finds its closing mark at 4
            // and gives 5.
            at = closing == std::string_view::npos ? text.size() : closing + 1;
        }
        return at;
    }
    constexpr std::string_view flags_and_width = "-+0123456789.lhI";
    while (at < text.size() && flags_and_width.find(text[at]) != std::string_view::npos) {
        ++at;
    }
    // Without a final letter the skipped flags do not count: "%08lx" gives 5, but the "%." ending
    // "50%." gives 1 and stays.
    return at < text.size() && is_ascii_alpha(text[at]) ? at + 1 : 1;
}

// The description as one line without inserts or a trailing space.
std::string one_line(std::string_view description) {
    std::string line;
    for (std::size_t at = 0; at < description.size();) {
        const char c = description[at];
        // Tested before inserts and skipped as a pair, so "%%1" becomes "%1".
        if (c == '%' && at + 1 < description.size() && description[at + 1] == '%') {
            line.push_back('%');
            at += 2;
        } else if (c == '%' && insert_length(description.substr(at)) > 1) {
            line.append(text::ellipsis);
            at += insert_length(description.substr(at));
        } else {
            const bool line_end = c == '\r' || c == '\n';
            // For CR LF the CR adds the space and the LF, finding it, adds nothing; leading line
            // ends vanish.
            if (!line_end || (!line.empty() && line.back() != ' ')) {
                line.push_back(line_end ? ' ' : c);
            }
            ++at;
        }
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.pop_back();
    }
    return line;
}

} // namespace

std::string status_end_line(std::uint32_t status, std::string_view description) {
    std::array<char, 16> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%08X", static_cast<unsigned>(status));
    std::string line(text::status_end_before_status);
    line.append(hex.data());
    // Tested after cleaning, so a description of only spaces or line ends counts as empty.
    if (const std::string words = one_line(description); !words.empty()) {
        line.append(text::status_end_before_description);
        line.append(words);
    }
    line.append(text::status_end_after);
    return line;
}

} // namespace exe_packer
