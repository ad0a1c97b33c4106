// Where the packaging tool lives: the first runnable file of that name in the directories of
// the inherited search path, and nowhere else (see search_path.h). One header; the build picks
// its platform's variant beside it (tool_lookup_posix.cpp, tool_lookup_windows.cpp).
#pragma once

#include "search_path.h"

#include <string>
#include <string_view>

namespace exe_packer {

// What a path names on this system: a file this process may run, something else that exists
// (a directory; on POSIX also a file without execute permission), or nothing. On Windows
// every file that is no directory counts as runnable: whether it is a program shows only when
// it is started.
file_kind probe_file(const std::string& path);

// The absolute path of the first runnable file for name on the search path (PATH), with
// ".com" or ".exe" after the name on Windows. Throws tool_start_failure with the system's
// description of ENOENT (ERROR_FILE_NOT_FOUND on Windows) when nothing of that name is there
// (its cause then not_on_search_path), of EACCES (ERROR_ACCESS_DENIED) when only things that
// cannot be run are.
std::string find_tool(std::string_view name);

} // namespace exe_packer
