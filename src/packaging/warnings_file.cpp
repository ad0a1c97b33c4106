#include "warnings_file.h"

#include "utf8_path.h"

#include <fstream>
#include <system_error>

namespace exe_packer {

std::optional<std::string> read_warnings_file(std::string_view path) {
    const std::filesystem::path file = path_from_utf8(path);
    std::error_code error;
    // Not a FIFO or a device, which could keep the read waiting or never end it.
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > most_warnings_file_bytes) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file that grew meanwhile is read as far as it was; one that shrank, as far as it goes.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

} // namespace exe_packer
