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

// The bytes of the file at path (UTF-8); none when it is no regular file, is larger than
// most_warnings_file_bytes or cannot be read.
std::optional<std::string> read_warnings_file(std::string_view path);

} // namespace exe_packer
