#include "start_packing.h"

#include "command.h"
#include "missing_imports.h"
#include "texts.h"
#include "utf8_path.h"
#include "warnings_file.h"

#include <utility>

namespace exe_packer {
namespace {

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

// The judgement of one run.
box outcome_of(const run_result& result, std::string_view py_file) {
    return judge_outcome(result, missing_imports_of(result, py_file));
}

// The error box for a failure of a step other than a box of its own.
box error_box_for(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const tool_start_failure& start) {
        return start.cause() == start_failure_cause::not_on_search_path
                   ? missing_tool_box(tool_name, start.what())
                   : failed_start_box(tool_name, start.what());
    } catch (const std::exception& other) {
        return unexpected_error_box(other.what());
    } catch (...) {
        return unexpected_error_box({});
    }
}

} // namespace

packing_step packing_flow::start_packing(packing_fields fields) {
    fields_ = std::move(fields);
    outcome_buttons_ = box_buttons::ok;
    if (fields_.py_file.empty()) {
        return show(make_box(box_kind::warning, text::warning_title, text::missing_py_file),
                    stage::final_box);
    }
    if (fields_.output_dir.empty()) {
        return show(make_box(box_kind::warning, text::warning_title, text::missing_output_dir),
                    stage::final_box);
    }
    stage_ = stage::running;
    try {
        return run_tool_step{build_cmd(fields_)};
    } catch (...) {
        return failed(std::current_exception());
    }
}

packing_step packing_flow::run_ended(run_result result) {
    box outcome = outcome_of(result, fields_.py_file);
    result = {};
    outcome_buttons_ = outcome.buttons;
    return show(std::move(outcome), stage::outcome_box);
}

packing_step packing_flow::failed(const std::exception_ptr& failure) {
    if (stage_ == stage::final_box || stage_ == stage::idle) {
        stage_ = stage::idle;
        std::rethrow_exception(failure);
    }
    return show(error_box_for(failure), stage::final_box);
}

packing_step packing_flow::box_answered(box_answer answer) {
    const bool open = stage_ == stage::outcome_box && answer == box_answer::open_folder &&
                      outcome_buttons_ == box_buttons::ok_and_open_folder;
    stage_ = stage::idle;
    if (!open) {
        return done_step{};
    }
    stage_ = stage::opening;
    try {
        return open_folder_step{result_to_show(fields_.output_dir, fields_.py_file)};
    } catch (...) {
        return failed(std::current_exception());
    }
}

packing_step packing_flow::show(box shown, stage next) {
    stage_ = next;
    return show_box_step{std::move(shown)};
}

std::optional<std::vector<std::string>> take_steps(packing_flow& flow, packing_step step,
                                                   packing_host& host) {
    for (;;) {
        try {
            if (auto* run = std::get_if<run_tool_step>(&step)) {
                return std::move(run->cmd);
            }
            if (const auto* to_show = std::get_if<show_box_step>(&step)) {
                const box& shown = to_show->shown;
                step = flow.box_answered(
                    host.show_box(shown.kind, shown.title, shown.message, shown.buttons));
                continue;
            }
            if (const auto* open = std::get_if<open_folder_step>(&step)) {
                host.open_in_file_manager(open->target.path, open->target.select);
            }
            return std::nullopt;
        } catch (...) {
            step = flow.failed(std::current_exception());
        }
    }
}

} // namespace exe_packer
