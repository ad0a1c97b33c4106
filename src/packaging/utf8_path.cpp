#include "utf8_path.h"

#include <system_error>

namespace exe_packer {

std::filesystem::path path_from_utf8(std::string_view utf8) {
    return {std::u8string(utf8.begin(), utf8.end())};
}

std::string utf8_from_path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

std::string absolute_path(std::string_view utf8) {
    const std::filesystem::path given = path_from_utf8(utf8);
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(given, error);
    // Without a working directory to go by, the path stays as it was given.
    return utf8_from_path((error ? given : absolute).lexically_normal());
}

} // namespace exe_packer
