#include "start_packing.h"

#include "blank_field.h"
#include "command.h"
#include "missing_imports.h"
#include "outcome.h"
#include "result_location.h"
#include "texts.h"
#include "utf8_path.h"
#include "warnings_file.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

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

// Which warnings file applies to a run that exited 0: the one it names; when it names none,
// it has reused an earlier analysis of the script, and that analysis's file applies.
struct applying_warnings {
    std::string path;
    bool from_reused_analysis;
};

applying_warnings warnings_of(const run_result& result, std::string_view py_file) {
    if (auto named = warnings_file_path(result.standard_error)) {
        return {std::move(*named), false};
    }
    return {kept_warnings_file_path(py_file), true};
}

// What a run's outcome is, and whether it rests on a reused analysis that finds the script's
// own imports missing: such an analysis may predate a module installed since.
struct judged_run {
    box outcome;
    bool redo_analysis;
};

// The finished run is dropped as soon as it is judged: a long report is not kept twice while
// its box is open.
judged_run judge_run(packing_host& host, const std::vector<std::string>& cmd,
                     std::string_view py_file) {
    const run_result result = host.run_tool(cmd);
    missing_imports missing{utf8_from_path(path_from_utf8(py_file).filename()), {}};
    bool reused = false;
    if (result.exited_normally && result.exit_status == 0) {
        const applying_warnings warnings = warnings_of(result, py_file);
        reused = warnings.from_reused_analysis;
        // A file that cannot be read says nothing.
        missing.modules = missing_top_level_imports_in_file(warnings.path, absolute_path(py_file),
                                                            native_path_style);
    }
    return {judge_outcome(result, missing), reused && !missing.modules.empty()};
}

// Packs once; when the tool reused an analysis that finds imports missing, once more with the
// analysis redone, and that run decides.
box outcome_of(packing_host& host, const packing_fields& fields) {
    judged_run first = judge_run(host, build_cmd(fields), fields.py_file);
    if (!first.redo_analysis) {
        return std::move(first.outcome);
    }
    return judge_run(host, build_cmd(fields, analysis::redone), fields.py_file).outcome;
}

} // namespace

void start_packing(packing_host& host) {
    const packing_fields fields = host.read_fields();
    const std::string& py_file = fields.py_file;
    const std::string& output_dir = fields.output_dir;
    if (is_blank_field(py_file)) {
        show(host, make_box(box_kind::warning, text::warning_title, text::missing_py_file));
        return;
    }
    if (is_blank_field(output_dir)) {
        show(host, make_box(box_kind::warning, text::warning_title, text::missing_output_dir));
        return;
    }

    // Any failure from here on, showing the result box and opening the result included, ends
    // in the error box. Should that box fail too, the failure is the front end's to report.
    box error{box_kind::error, {}, {}};
    try {
        const box outcome = outcome_of(host, fields);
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
