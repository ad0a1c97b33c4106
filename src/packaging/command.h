// The packaging tool's argument vector.
#pragma once

#include "packing_host.h"

#include <string>
#include <string_view>
#include <vector>

namespace exe_packer {

inline constexpr std::string_view tool_name = "pyinstaller";

// A value that begins with "-" would be taken by the tool as an option; "./" in front names
// the same relative path. Every other value is returned unchanged.
std::string as_path_argument(std::string_view value);

// "pyinstaller", "--onefile", "--noconsole", "--distpath", output_dir, py_file, and
// "--icon", icon_file when an icon is given.
std::vector<std::string> build_cmd(const packing_fields& fields);

} // namespace exe_packer
