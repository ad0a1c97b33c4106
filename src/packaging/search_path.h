// Finding a bare program name in the directories of the search path, and nowhere else: not in
// the working directory, not beside this program. Pure logic; the file system is asked through
// a probe that each platform supplies.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace exe_packer {

enum class file_kind { missing, runnable_file, other }; // other: a directory, or not executable

struct search_path_rules {
    char separator;           // between entries: ':' or ';'
    bool quoted_entries;      // Windows lets an entry stand in double quotes
    char directory_separator; // used to join an entry and a name
    std::span<const std::string_view>
        suffixes; // tried in order in each entry; "" for the bare name
    std::function<bool(std::string_view)> is_absolute;
};

const search_path_rules& posix_search_path_rules();
const search_path_rules& windows_search_path_rules();

enum class lookup_failure {
    none,
    not_found,    // nothing of that name in any entry
    not_runnable, // only directories or files that cannot be run
};

struct lookup_result {
    std::string path; // the first runnable match; empty on failure
    lookup_failure failure = lookup_failure::none;
};

using file_probe = std::function<file_kind(const std::string& path)>;

// Relative and empty entries are skipped: they would resolve against the working directory.
lookup_result find_on_search_path(std::string_view name, std::string_view search_path,
                                  const search_path_rules& rules, const file_probe& probe);

} // namespace exe_packer
