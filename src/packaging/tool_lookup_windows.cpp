/*
 * Reads PATH as UTF-16, hands it to the shared search as UTF-8 with probe_file as the test for
 * candidates, and turns a failed lookup into an exception with the matching Win32 code.
 */
#include "system_error.h"
#include "tool_lookup.h"
#include "windows_text.h"

#include <windows.h>

namespace exe_packer {
namespace {

std::wstring search_path_variable() {
    std::wstring value(256, L'\0');
    for (;;) {
        // On success the length leaves out the terminating null; when the buffer is too small it
        // includes it. A value of 300 characters first yields 301, then, in a buffer of 301, 300.
        // The loop runs again if the variable grew between calls.
        const DWORD length =
            GetEnvironmentVariableW(L"PATH", value.data(), static_cast<DWORD>(value.size()));
        // An unset variable and an empty one both end here, as an empty search path.
        if (length == 0) {
            return {};
        }
        if (length < value.size()) {
            value.resize(length);
            return value;
        }
        value.resize(length);
    }
}

} // namespace

file_kind probe_file(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(windows::to_utf16(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return file_kind::missing;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? file_kind::other
                                                        : file_kind::runnable_file;
}

std::string find_tool(std::string_view name) {
    lookup_result found = find_on_search_path(name, windows::to_utf8(search_path_variable()),
                                              windows_search_path_rules(), probe_file);
    switch (found.failure) {
    case lookup_failure::none:
        return std::move(found.path);
    case lookup_failure::not_runnable:
        throw start_failure(ERROR_ACCESS_DENIED);
    case lookup_failure::not_found:
        break;
    }
    throw start_failure(ERROR_FILE_NOT_FOUND, {}, start_failure_cause::not_on_search_path);
}

} // namespace exe_packer
