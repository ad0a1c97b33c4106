/*
 * Reads two things out of the packaging tool's plain text: where its warnings were written, and
 * which modules a given script lacks at its top level. Both readers take lines through next_line,
 * which returns views into the caller's text and moves an offset forward; strings are made only
 * for the results. Each warnings line is cut into a module name and an importer list, and that
 * list is then matched entry by entry against the script.
 */
#include "missing_imports.h"

#include <algorithm>

namespace exe_packer {
namespace {

constexpr std::string_view warnings_written = "Warnings written to ";
constexpr std::string_view entry_start = "missing module named ";
constexpr std::string_view importers_start = " - imported by ";
constexpr std::string_view top_level = "top-level";

// Under windows both "C:/Dir/A.py" and "c:\dir\a.py" fold to the second form. Bytes of multi-byte
// UTF-8 characters lie outside the tested ranges and pass unchanged.
char folded(char c, path_style style) {
    if (style == path_style::posix) {
        return c;
    }
    if (c == '/') {
        return '\\';
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c;
}

std::string_view without_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    return line;
}

// The next line of text from at, without its line end; at moves past it.
std::string_view next_line(std::string_view text, std::size_t& at) {
    // Without a further line feed, at becomes text.size(), which ends a caller's loop; otherwise
    // it lands just past the line feed, so even an empty line makes progress.
    const std::size_t end = text.find('\n', at);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    const std::string_view line = text.substr(at, stop - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    return without_line_end(line);
}

// Whether one importer of the list "<importer> (<kinds>), <importer> (<kinds>)" is script with
// the kinds "top-level" alone. The kinds hold no parentheses, so each entry ends at a ")"
// followed by ", " or the end, and its kinds begin at the last " (" before that.
bool imported_at_top_level_by(std::string_view importers, std::string_view script,
                              path_style style) {
    std::size_t from = 0;
    while (from < importers.size()) {
        // Searching for all three characters keeps a path with a comma or a lone ")" in one piece.
        std::size_t close = importers.find("), ", from);
        const bool last = close == std::string_view::npos;
        if (last) {
            if (!importers.ends_with(')')) {
                return false;
            }
            close = importers.size() - 1;
        }
        const std::string_view entry = importers.substr(from, close - from);
        // For "/w/a (1).py (top-level" the last " (" gives the path "/w/a (1).py" and the kinds
        // "top-level". Kinds such as "delayed, top-level" fail the comparison, which wants the
        // whole text equal.
        const std::size_t open = entry.rfind(" (");
        if (open != std::string_view::npos && entry.substr(open + 2) == top_level &&
            same_path(entry.substr(0, open), script, style)) {
            return true;
        }
        if (last) {
            return false;
        }
        from = close + 3;
    }
    return false;
}

} // namespace

bool same_path(std::string_view a, std::string_view b, path_style style) {
    // With both ends given, paths of different lengths compare unequal and neither is read past
    // its end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [style](char x, char y) { return folded(x, style) == folded(y, style); });
}

std::optional<std::string> warnings_file_path(std::string_view standard_error) {
    const std::size_t found = standard_error.rfind(warnings_written);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t at = found + warnings_written.size();
    const std::string_view path = next_line(standard_error, at);
    if (path.empty()) {
        return std::nullopt;
    }
    return std::string(path);
}

std::vector<std::string> missing_top_level_imports(std::string_view warnings,
                                                   std::string_view script, path_style style) {
    std::vector<std::string> modules;
    for (std::size_t at = 0; at < warnings.size();) {
        const std::string_view line = next_line(warnings, at);
        if (!line.starts_with(entry_start)) {
            continue;
        }
        const std::string_view rest = line.substr(entry_start.size());
        const std::size_t split = rest.find(importers_start);
        if (split == std::string_view::npos || split == 0) {
            continue;
        }
        std::string_view name = rest.substr(0, split);
        // A dotted name is written in quotes: 'a.b'.
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
            name = name.substr(1, name.size() - 2);
        }
        if (imported_at_top_level_by(rest.substr(split + importers_start.size()), script, style) &&
            std::find(modules.begin(), modules.end(), name) == modules.end()) {
            modules.emplace_back(name);
        }
    }
    return modules;
}

} // namespace exe_packer
