// The one stand-in for a front end that the tests hand the packing flow: it answers from a
// script (the fields, what a run gives, the answers to the boxes) and records what the flow
// asked of it, so that a test compares the record with what it expects. press_start_button
// carries the flow out as a front end does, the run done by the script at once.
#pragma once

#include "packaging/outcome.h"
#include "packaging/packing_host.h"
#include "packaging/start_packing.h"

#include <functional>
#include <string>
#include <vector>

namespace exe_packer::core_testing {

struct open_request {
    std::string target;
    bool select;

    bool operator==(const open_request&) const = default;
};

class scripted_host final : public packing_host {
public:
    using run_script = std::function<run_result(const std::vector<std::string>& cmd)>;

    // A run that ends with result.
    static run_script returning(run_result result);
    // A tool that cannot be started, for the cause given.
    static run_script failing_to_start(std::string description,
                                       start_failure_cause cause = start_failure_cause::other);
    // A failure of the run that is not the tool's: nothing was started.
    static run_script failing(std::string description);

    // The script.
    packing_fields fields;                    // what the start button reads
    run_script run = returning(run_result{}); // what a run gives; may pass the run on
    std::vector<box_answer> answers;          // to the boxes shown, in turn; then 确定
    int failing_boxes = 0;                    // the first this many boxes fail to show
    std::string open_failure;                 // when given, opening the result fails with it
    bool no_file_manager = false;             // with open_failure: nothing can open the folder

    // The record.
    int field_reads = 0;
    std::vector<std::vector<std::string>> runs;
    std::vector<box> boxes; // those shown, not those that failed to show
    std::vector<open_request> opened;

    packing_fields read_fields();
    // Records cmd and runs it by the script.
    run_result run_tool(const std::vector<std::string>& cmd);
    box_answer show_box(box_kind kind, std::string_view title, std::string_view message,
                        box_buttons buttons, box_text text) override;
    void open_in_file_manager(const std::string& target, bool select) override;
};

// The start button pressed once: the fields read, and the flow carried out to its end. Whatever
// the flow leaves to the front end to report leaves here.
void press_start_button(scripted_host& host);

} // namespace exe_packer::core_testing
