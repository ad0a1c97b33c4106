// Where the packaging tool lives: the first runnable file of that name in the directories of
// the inherited search path.
#pragma once

#include "packaging/search_path.h"

#include <string>
#include <string_view>

namespace exe_packer::qt {

// Asks the file system what a path names: a regular file this process may execute, something
// else that exists, or nothing.
file_kind probe_file(const std::string& path);

// Returns the absolute path of the program. Throws tool_start_failure with the system's
// description of ENOENT when nothing of that name is on the search path, of EACCES when only
// directories or files that cannot be run are.
std::string find_program(std::string_view name);

} // namespace exe_packer::qt
