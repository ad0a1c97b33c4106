#include "start_packing.h"

#include "blank_field.h"
#include "command.h"
#include "missing_imports.h"
#include "texts.h"
#include "utf8_path.h"
#include "warnings_file.h"

#include <utility>

namespace exe_packer {
namespace {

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
// own imports missing.
struct judged_run {
    box outcome;
    bool redo_analysis;
};

// The judgement of one run. A warnings file that cannot be read says nothing. The run is taken
// over: a failure's message is made in the report's buffer, and a success's report goes with
// result, not kept by an empty result assigned over it.
judged_run judge_run(run_result result, std::string_view py_file) {
    missing_imports missing{utf8_from_path(path_from_utf8(py_file).filename()), {}};
    bool reused = false;
    if (result.exited_normally && result.exit_status == 0) {
        const applying_warnings warnings = warnings_of(result, py_file);
        reused = warnings.from_reused_analysis;
        missing.modules = missing_top_level_imports_in_file(warnings.path, absolute_path(py_file),
                                                            native_path_style);
    }
    const bool redo = reused && !missing.modules.empty();
    return {judge_outcome(std::move(result), missing), redo};
}

// The error box for a failure of a step other than a box of its own.
box error_box_for(const std::exception_ptr& failure, const file_manager_target* opening) {
    try {
        std::rethrow_exception(failure);
    } catch (const tool_start_failure& start) {
        return start.cause() == start_failure_cause::not_on_search_path
                   ? missing_tool_box(tool_name, start.what())
                   : failed_start_box(tool_name, start.what());
    } catch (const no_file_manager& none) {
        if (opening != nullptr) {
            return open_failure_box(folder_of(*opening), open_failure_cause::no_file_manager,
                                    none.what());
        }
        return unexpected_error_box(none.what());
    } catch (const std::exception& other) {
        return unexpected_error_box(other.what());
    } catch (...) {
        return unexpected_error_box({});
    }
}

} // namespace

packing_step packing_flow::start_packing(packing_fields fields) {
    fields_ = std::move(fields);
    analysis_redone_ = false;
    outcome_buttons_ = box_buttons::ok;
    if (is_blank_field(fields_.py_file)) {
        return show(make_box(box_kind::warning, text::warning_title, text::missing_py_file),
                    stage::final_box);
    }
    if (is_blank_field(fields_.output_dir)) {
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
    judged_run judged = judge_run(std::move(result), fields_.py_file);
    if (judged.redo_analysis && !analysis_redone_) {
        analysis_redone_ = true;
        try {
            return run_tool_step{build_cmd(fields_, analysis::redone)};
        } catch (...) {
            return failed(std::current_exception());
        }
    }
    outcome_buttons_ = judged.outcome.buttons;
    return show(std::move(judged.outcome), stage::outcome_box);
}

packing_step packing_flow::failed(const std::exception_ptr& failure) {
    if (stage_ == stage::final_box || stage_ == stage::idle) {
        stage_ = stage::idle;
        std::rethrow_exception(failure);
    }
    const bool opening = stage_ == stage::opening;
    return show(error_box_for(failure, opening ? &opening_ : nullptr), stage::final_box);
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
        opening_ = result_to_show(fields_.output_dir, fields_.py_file);
        return open_folder_step{opening_};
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
                // Made by make_box, so never with a NUL in it.
                const box& shown = to_show->shown;
                step = flow.box_answered(host.show_box(shown.kind, shown.title, shown.message,
                                                       shown.buttons, shown.text));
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
