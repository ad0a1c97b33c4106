// Paths as the core holds them, UTF-8 text, and as the standard library opens them. On Windows
// a std::filesystem::path made from a char string would read it in the ANSI code page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace exe_packer {

std::filesystem::path path_from_utf8(std::string_view utf8);
std::string utf8_from_path(const std::filesystem::path& path);

// path made absolute against the working directory, with "." and ".." taken out as the
// packaging tool takes them out (without asking the file system), in UTF-8. Without a working
// directory to go by, only the "." and ".." are taken out.
std::string absolute_path(std::string_view utf8);

} // namespace exe_packer
