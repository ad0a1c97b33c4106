/*
 * Builds the tool's arguments as separate strings, passing each path through as_path_argument so
 * that none reads as an option.
 */
#include "command.h"

#include "blank_field.h"

namespace exe_packer {

std::string as_path_argument(std::string_view value) {
    // "-app.py" becomes "./-app.py"; an empty value stays empty.
    if (value.starts_with('-')) {
        return "./" + std::string(value);
    }
    return std::string(value);
}

std::vector<std::string> build_cmd(const packing_fields& fields, analysis kept) {
    std::vector<std::string> cmd{
        std::string(tool_name),
        "--onefile",
        "--noconsole",
        "--distpath",
        as_path_argument(fields.output_dir),
    };
    if (kept == analysis::redone) {
        cmd.emplace_back("--clean");
    }
    cmd.push_back(as_path_argument(fields.py_file));
    // Blankness only decides whether the option appears: a given path keeps its outer spaces.
    if (!is_blank_field(fields.icon_file)) {
        cmd.emplace_back("--icon");
        cmd.push_back(as_path_argument(fields.icon_file));
    }
    return cmd;
}

} // namespace exe_packer
