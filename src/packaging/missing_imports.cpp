#include "missing_imports.h"

#include "utf8.h"

#include <algorithm>

namespace exe_packer {
namespace {

constexpr std::string_view warnings_written = "Warnings written to ";
constexpr std::string_view importers_start = " - imported by ";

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

// The next line of text from at, without its line end (LF, CR LF or a lone CR); at moves past
// it.
std::string_view next_line(std::string_view text, std::size_t& at) {
    const std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) {
        const std::string_view line = text.substr(at);
        at = text.size();
        return line;
    }
    const std::string_view line = text.substr(at, end - at);
    at = end + (text[end] == '\r' ? carriage_return_length(text, end) : 1);
    return line;
}

// Whether the list "<importer> (<kinds>), <importer> (<kinds>)" names script with the kinds
// "top-level" alone. An importer begins the list or follows a "), "; a path may hold "), "
// itself, so the list is not split there: script's own spelling is looked for where an
// importer may begin.
bool imported_at_top_level_by(std::string_view importers, std::string_view script,
                              path_style style) {
    constexpr std::string_view between = "), ";
    constexpr std::string_view kinds = " (top-level)";
    for (std::size_t from = 0; from + script.size() <= importers.size();) {
        const std::string_view rest = importers.substr(from + script.size());
        if (same_path(importers.substr(from, script.size()), script, style) &&
            rest.starts_with(kinds) &&
            (rest.size() == kinds.size() || rest.substr(kinds.size()).starts_with(", "))) {
            return true;
        }
        const std::size_t next = importers.find(between, from);
        if (next == std::string_view::npos) {
            return false;
        }
        from = next + between.size();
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
    std::string_view path = next_line(standard_error, at);
    // The tool's path ends in ".txt": blanks after it are none of the name.
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t' || path.back() == '\v' ||
                             path.back() == '\f')) {
        path.remove_suffix(1);
    }
    if (path.empty()) {
        return std::nullopt;
    }
    return std::string(path);
}

void top_level_import_finder::add_line(std::string_view line) {
    if (!line.starts_with(missing_module_entry_start)) {
        return;
    }
    const std::string_view rest = line.substr(missing_module_entry_start.size());
    const std::size_t split = rest.find(importers_start);
    if (split == std::string_view::npos || split == 0) {
        return;
    }
    std::string_view name = rest.substr(0, split);
    // A dotted name is written in quotes: 'a.b'.
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
        name = name.substr(1, name.size() - 2);
    }
    if (imported_at_top_level_by(rest.substr(split + importers_start.size()), script_, style_) &&
        std::find(modules_.begin(), modules_.end(), name) == modules_.end()) {
        modules_.emplace_back(name);
    }
}

std::vector<std::string> missing_top_level_imports(std::string_view warnings,
                                                   std::string_view script, path_style style) {
    top_level_import_finder finder(script, style);
    for (std::size_t at = 0; at < warnings.size();) {
        finder.add_line(next_line(warnings, at));
    }
    return std::move(finder).modules();
}

} // namespace exe_packer
