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

// Whether the tool may reuse the analysis it keeps of an unchanged script, or redoes it.
enum class analysis { reused, redone };

// "pyinstaller", "--onefile", "--noconsole", "--distpath", output_dir, py_file, and
// "--icon", icon_file when an icon is given (a field of only whitespace gives none). To redo
// the analysis, "--clean" comes before py_file.
std::vector<std::string> build_cmd(const packing_fields& fields, analysis kept = analysis::reused);

} // namespace exe_packer
