// Where the program named by a bare name lives: the directories of PATH, nothing else.
#pragma once

#include <string>
#include <string_view>

namespace exe_packer::win32 {

// The full path of the first runnable file for name; throws tool_start_failure with the
// system's description of ERROR_FILE_NOT_FOUND when there is none, or of ERROR_ACCESS_DENIED
// when only directories (or other things that cannot be run) carry the name.
std::string find_tool(std::string_view name);

} // namespace exe_packer::win32
