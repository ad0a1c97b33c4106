// The action of the start button, as a conversation that a front end carries out step by step
// and that never waits: pressing the button begins it with the fields, and each step carried
// out (a run that ended, a box that was answered) answers with the next one. The front end
// starts a run and returns to its event loop; it tells the flow once the run has ended.
#pragma once

#include "outcome.h"
#include "packing_host.h"
#include "result_location.h"

#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace exe_packer {

// Show the box and tell the flow which button dismissed it.
struct show_box_step {
    box shown;

    bool operator==(const show_box_step&) const = default;
};

// Run cmd as a child (cmd[0] is a bare program name to look up on the search path) and tell
// the flow how it ended.
struct run_tool_step {
    std::vector<std::string> cmd;

    bool operator==(const run_tool_step&) const = default;
};

// Open the file manager at target; the flow is over once that is on its way.
struct open_folder_step {
    file_manager_target target;

    bool operator==(const open_folder_step&) const = default;
};

// The flow is over.
struct done_step {
    bool operator==(const done_step&) const = default;
};

using packing_step = std::variant<done_step, show_box_step, run_tool_step, open_folder_step>;

// One press of the start button. Never changes the fields; ends in exactly one box (two when
// opening the folder fails), or in none when the front end drops it, as a closing window does
// with its run.
class packing_flow {
public:
    // The fields as they were when the button was pressed. A script or output directory of
    // only whitespace is an empty one (blank_field.h): its warning, and nothing runs.
    [[nodiscard]] packing_step start_packing(packing_fields fields);

    // The run asked for ended with result, which is dropped as soon as it is judged: a long
    // report is not kept twice while its box is open. When the tool reused an earlier analysis
    // that finds the script's own imports missing (it may predate a module installed since),
    // the answer is the same cmd once more with the analysis redone, and that run decides.
    [[nodiscard]] packing_step run_ended(run_result result);

    // The step asked for could not be carried out: a child run that could not be started
    // (tool_start_failure, or any other exception whose what() is the platform's description),
    // a box that could not be shown, a file manager that could not be asked (no_file_manager:
    // the box names the folder). Answers with the error box; when that box was the step,
    // rethrows failure, which is then the front end's to report.
    [[nodiscard]] packing_step failed(const std::exception_ptr& failure);

    // The box asked for was dismissed by answer.
    [[nodiscard]] packing_step box_answered(box_answer answer);

private:
    // final_box: a box whose failure is the front end's to report (a field's warning, the error
    // box).
    enum class stage { idle, running, outcome_box, final_box, opening };

    packing_step show(box shown, stage next);

    stage stage_ = stage::idle;
    packing_fields fields_;
    bool analysis_redone_ = false;
    box_buttons outcome_buttons_ = box_buttons::ok;
    file_manager_target opening_{};
};

// Carries out the steps that need no waiting, boxes and the file manager, through host, from
// step on. Returns the cmd of the run the flow asks for next, or nothing once it is over.
// Whatever failed() rethrows leaves here.
std::optional<std::vector<std::string>> take_steps(packing_flow& flow, packing_step step,
                                                   packing_host& host);

} // namespace exe_packer
