// Where the file manager opens once a run has succeeded: at the new program, selected, when it
// is there, and otherwise at the output directory.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace exe_packer {

// The tool names the program after the script's file name without its extension, and adds the
// platform's suffix for programs.
#ifdef _WIN32
inline constexpr std::string_view program_suffix = ".exe";
#else
inline constexpr std::string_view program_suffix = "";
#endif

struct file_manager_target {
    std::string path; // absolute, UTF-8
    bool select;      // true: open its folder with it selected; false: open it as a folder

    bool operator==(const file_manager_target&) const = default;
};

using regular_file_probe = std::function<bool(const std::string& path)>;

// output_dir and py_file as the fields held them (UTF-8; relative to the working directory as
// the tool took them). is_file says whether a path names a regular file.
file_manager_target result_to_show(std::string_view output_dir, std::string_view py_file,
                                   std::string_view suffix, const regular_file_probe& is_file);

// The folder the file manager opens for target: the one that holds it when it is selected,
// otherwise target itself. UTF-8, in the platform's own spelling.
std::string folder_of(const file_manager_target& target);

// The same, asking the file system, with the platform's suffix.
file_manager_target result_to_show(std::string_view output_dir, std::string_view py_file);

} // namespace exe_packer
