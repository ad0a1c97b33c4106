// Reading the packaging tool's warnings file. Its path comes from the tool's own output, so it
// is untrusted: only a regular file of a sane size is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exe_packer {

// A real warnings file holds a few hundred kilobytes.
inline constexpr std::uintmax_t most_warnings_file_bytes = std::uintmax_t{64} * 1024 * 1024;

// Where the tool keeps the warnings of its analysis of py_file (as the fields hold it), relative
// to the working directory it inherits: build/<name>/warn-<name>.txt, <name> being the script's
// file name without its extension, as the tool names its build. UTF-8.
std::string kept_warnings_file_path(std::string_view py_file);

// The bytes of the file at path (UTF-8); none when it is no regular file, is larger than
// most_warnings_file_bytes or cannot be read.
std::optional<std::string> read_warnings_file(std::string_view path);

} // namespace exe_packer
