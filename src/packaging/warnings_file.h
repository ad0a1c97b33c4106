// Reading the packaging tool's warnings file. Its path comes from the tool's own output, so it
// is untrusted: only a regular file is read, never a FIFO or a device that could keep the read
// waiting or never end it; and it is read as a stream, however large, as the tool may write it.
#pragma once

#include "missing_imports.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer {

// Where the tool keeps the warnings of its analysis of py_file (as the fields hold it), relative
// to the working directory it inherits: build/<name>/warn-<name>.txt, <name> being the script's
// file name without its extension, as the tool names its build. UTF-8.
std::string kept_warnings_file_path(std::string_view py_file);

// How much of the file is read at a time.
inline constexpr std::size_t warnings_read_bytes = std::size_t{64} * 1024;

// Hands each line of the file at path (UTF-8) that begins with wanted_start to each_line, in
// order and without its line end (LF, CR LF or a lone CR). Other lines are passed over without
// being kept, so that memory does not follow the file. Returns false when the file is no regular
// file or cannot be read; a read that fails midway has handed over some lines already.
bool read_warnings_lines(std::string_view path, std::string_view wanted_start,
                         const std::function<void(std::string_view)>& each_line);

// The modules missing_top_level_imports finds in the file at path; none when it cannot be read
// whole.
std::vector<std::string>
missing_top_level_imports_in_file(std::string_view path, std::string_view script, path_style style);

} // namespace exe_packer
