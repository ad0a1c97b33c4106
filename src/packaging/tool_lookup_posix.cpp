/*
 * Looks the tool up in the PATH of this process: find_on_search_path judges candidates through
 * probe_file, and find_tool turns a failed lookup into an exception carrying the matching errno
 * text.
 */
#include "system_error.h"
#include "tool_lookup.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace exe_packer {

file_kind probe_file(const std::string& path) {
    struct stat status {};
    // stat follows symbolic links, so a dangling link counts as missing, as does a path that stat
    // fails on for another reason.
    if (::stat(path.c_str(), &status) != 0) {
        return file_kind::missing;
    }
    // Directories can pass X_OK too, where it means search permission, so the file type is tested
    // as well.
    if (S_ISREG(status.st_mode) && ::access(path.c_str(), X_OK) == 0) {
        return file_kind::runnable_file;
    }
    return file_kind::other;
}

std::string find_tool(std::string_view name) {
    const char* search_path = std::getenv("PATH");
    lookup_result found = find_on_search_path(name, search_path == nullptr ? "" : search_path,
                                              posix_search_path_rules(), probe_file);
    switch (found.failure) {
    case lookup_failure::none:
        return std::move(found.path);
    case lookup_failure::not_runnable:
        throw start_failure(EACCES);
    case lookup_failure::not_found:
        break;
    }
    throw start_failure(ENOENT, {}, start_failure_cause::not_on_search_path);
}

} // namespace exe_packer
