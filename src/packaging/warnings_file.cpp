#include "warnings_file.h"

#include "utf8_path.h"

#include <fstream>
#include <system_error>

namespace exe_packer {
namespace {

// The name without its extension, as Python's os.path.splitext takes it off: after the last
// dot, unless only dots come before that one.
std::string_view without_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find_first_not_of('.') >= dot) {
        return name;
    }
    return name.substr(0, dot);
}

} // namespace

std::string kept_warnings_file_path(std::string_view py_file) {
    const std::string name =
        std::string(without_extension(utf8_from_path(path_from_utf8(py_file).filename())));
    return utf8_from_path(path_from_utf8("build") / path_from_utf8(name) /
                          path_from_utf8("warn-" + name + ".txt"));
}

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
