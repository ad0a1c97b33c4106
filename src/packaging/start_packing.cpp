#include "start_packing.h"

#include "command.h"
#include "missing_imports.h"
#include "outcome.h"
#include "result_location.h"
#include "texts.h"
#include "utf8_path.h"
#include "warnings_file.h"

#include <exception>

namespace exe_packer {
namespace {

// The one way a box reaches the front end: made by make_box, so never with a NUL in it.
box_answer show(packing_host& host, const box& shown) {
    return host.show_box(shown.kind, shown.title, shown.message, shown.buttons, shown.text);
}

// The new program in the file manager; where there is none, a box that names the folder.
void open_result(packing_host& host, std::string_view output_dir, std::string_view py_file) {
    const file_manager_target target = result_to_show(output_dir, py_file);
    try {
        host.open_in_file_manager(target.path, target.select);
    } catch (const no_file_manager& failure) {
        show(host, open_failure_box(folder_of(target), open_failure_cause::no_file_manager,
                                    failure.what()));
    }
}

// What the tool's warnings file says the script imports at its top level and the tool did not
// find. A file that cannot be read says nothing.
missing_imports missing_imports_of(const run_result& result, std::string_view py_file) {
    missing_imports missing{utf8_from_path(path_from_utf8(py_file).filename()), {}};
    if (!result.exited_normally || result.exit_status != 0) {
        return missing;
    }
    const auto path = warnings_file_path(result.standard_error);
    if (!path) {
        return missing;
    }
    if (const auto warnings = read_warnings_file(*path)) {
        missing.modules =
            missing_top_level_imports(*warnings, absolute_path(py_file), native_path_style);
    }
    return missing;
}

box outcome_of(const run_result& result, std::string_view py_file) {
    return judge_outcome(result, missing_imports_of(result, py_file));
}

} // namespace

void start_packing(packing_host& host) {
    const auto [py_file, icon_file, output_dir] = host.read_fields();
    if (py_file.empty()) {
        show(host, make_box(box_kind::warning, text::warning_title, text::missing_py_file));
        return;
    }
    if (output_dir.empty()) {
        show(host, make_box(box_kind::warning, text::warning_title, text::missing_output_dir));
        return;
    }

    // Any failure from here on, showing the result box and opening the result included, ends
    // in the error box. Should that box fail too, the failure is the front end's to report.
    box error{box_kind::error, {}, {}};
    try {
        const auto cmd = build_cmd({py_file, icon_file, output_dir});
        // The finished run is dropped as soon as it is judged: a long report is not kept twice
        // while its box is open.
        const box outcome = outcome_of(host.run_tool(cmd), py_file);
        if (show(host, outcome) == box_answer::open_folder &&
            outcome.buttons == box_buttons::ok_and_open_folder) {
            open_result(host, output_dir, py_file);
        }
        return;
    } catch (const run_abandoned&) {
        // The window is closing: the user asked for no outcome.
        return;
    } catch (const tool_start_failure& failure) {
        error = failure.cause() == start_failure_cause::not_on_search_path
                    ? missing_tool_box(tool_name, failure.what())
                    : failed_start_box(tool_name, failure.what());
    } catch (const std::exception& failure) {
        error = unexpected_error_box(failure.what());
    } catch (...) {
        error = unexpected_error_box({});
    }
    show(host, error);
}

} // namespace exe_packer
