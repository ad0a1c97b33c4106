#include "result_location.h"

#include "utf8_path.h"

#include <system_error>

namespace exe_packer {

file_manager_target result_to_show(std::string_view output_dir, std::string_view py_file,
                                   std::string_view suffix, const regular_file_probe& is_file) {
    const std::filesystem::path folder = path_from_utf8(absolute_path(output_dir));
    std::string name = utf8_from_path(path_from_utf8(py_file).stem());
    name.append(suffix);
    std::string program = utf8_from_path((folder / path_from_utf8(name)).lexically_normal());
    if (!name.empty() && is_file(program)) {
        return {std::move(program), true};
    }
    // "out/" is normal as "out/"; the folder itself is meant.
    std::filesystem::path shown = folder;
    // The root "/" has no filename either, but also no relative path, so it is kept.
    if (!shown.has_filename() && shown.has_relative_path()) {
        shown = shown.parent_path();
    }
    return {utf8_from_path(shown), false};
}

std::string folder_of(const file_manager_target& target) {
    if (!target.select) {
        return target.path;
    }
    return utf8_from_path(path_from_utf8(target.path).parent_path());
}

file_manager_target result_to_show(std::string_view output_dir, std::string_view py_file) {
    // The error_code overload makes a failed query count as no file instead of throwing.
    return result_to_show(output_dir, py_file, program_suffix, [](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_regular_file(path_from_utf8(path), error);
    });
}

} // namespace exe_packer
