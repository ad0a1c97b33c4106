/*
 * Looks up a bare program name in a search path string, with the platform differences held as data
 * in search_path_rules. The string is split into entries, those that are not absolute are passed
 * over, and the probe is asked about each remaining entry joined with the name and each suffix.
 * Entry order comes before suffix order, and the first runnable match ends the search.
 */
#include "search_path.h"

#include <array>
#include <cctype>
#include <vector>

namespace exe_packer {
namespace {

bool is_posix_absolute(std::string_view path) {
    return path.starts_with('/');
}

bool is_windows_separator(char c) {
    return c == '\\' || c == '/';
}

// "C:\dir" or "\\server\share"; "\dir" and "C:dir" depend on the current drive or directory.
bool is_windows_absolute(std::string_view path) {
    // The cast matters: isalpha is undefined for a negative char, which a UTF-8 byte can be.
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 &&
        path[1] == ':' && is_windows_separator(path[2])) {
        return true;
    }
    return path.size() >= 2 && is_windows_separator(path[0]) && is_windows_separator(path[1]);
}

// The rules hold only a span over these arrays, so the arrays need static storage.
constexpr std::array<std::string_view, 1> posix_suffixes{""};
// Only programs that CreateProcess starts as they are; a batch file would reparse its arguments.
constexpr std::array<std::string_view, 2> windows_suffixes{".com", ".exe"};

std::vector<std::string> split_entries(std::string_view search_path,
                                       const search_path_rules& rules) {
    std::vector<std::string> entries;
    std::string entry;
    bool in_quotes = false;
    for (const char c : search_path) {
        // Quotes are dropped and shield separators: "C:\a;b";D:\c splits into C:\a;b and D:\c.
        if (rules.quoted_entries && c == '"') {
            in_quotes = !in_quotes;
        } else if (c == rules.separator && !in_quotes) {
            entries.push_back(std::move(entry));
            // A moved-from string has unspecified content, so it is emptied before the next entry.
            entry.clear();
        } else {
            entry.push_back(c);
        }
    }
    // No separator follows the last entry; an empty search path thus yields one empty entry, which
    // the lookup skips.
    entries.push_back(std::move(entry));
    return entries;
}

// directory must not be empty, because back() is called on it. An entry that already ends in a
// separator, such as "C:\", gets no second one.
std::string join(std::string_view directory, std::string_view name,
                 const search_path_rules& rules) {
    std::string path(directory);
    const char last = path.back();
    if (last != rules.directory_separator && last != '/') {
        path.push_back(rules.directory_separator);
    }
    path.append(name);
    return path;
}

} // namespace

const search_path_rules& posix_search_path_rules() {
    static const search_path_rules rules{':', false, '/', posix_suffixes, is_posix_absolute};
    return rules;
}

const search_path_rules& windows_search_path_rules() {
    static const search_path_rules rules{';', true, '\\', windows_suffixes, is_windows_absolute};
    return rules;
}

lookup_result find_on_search_path(std::string_view name, std::string_view search_path,
                                  const search_path_rules& rules, const file_probe& probe) {
    bool saw_unrunnable = false;
    for (const std::string& entry : split_entries(search_path, rules)) {
        if (entry.empty() || !rules.is_absolute(entry)) {
            continue;
        }
        for (const std::string_view suffix : rules.suffixes) {
            std::string candidate = join(entry, name, rules);
            candidate.append(suffix);
            switch (probe(candidate)) {
            case file_kind::runnable_file:
                return {std::move(candidate), lookup_failure::none};
            case file_kind::other:
                // The search goes on, since a later suffix or entry may still be runnable; the
                // flag only selects the failure reported at the end.
                saw_unrunnable = true;
                break;
            case file_kind::missing:
                break;
            }
        }
    }
    return {{}, saw_unrunnable ? lookup_failure::not_runnable : lookup_failure::not_found};
}

} // namespace exe_packer
