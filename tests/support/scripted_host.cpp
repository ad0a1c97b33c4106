#include "scripted_host.h"

#include <stdexcept>
#include <utility>

namespace exe_packer::core_testing {

scripted_host::run_script scripted_host::returning(run_result result) {
    return [result = std::move(result)](const std::vector<std::string>&) { return result; };
}

// The lambda only throws, so its return type has to be written out: deduced as void, it would not
// fit run_script.
scripted_host::run_script scripted_host::failing_to_start(std::string description,
                                                          start_failure_cause cause) {
    return [description = std::move(description),
            cause](const std::vector<std::string>&) -> run_result {
        throw tool_start_failure(description, 2, cause);
    };
}

scripted_host::run_script scripted_host::failing(std::string description) {
    return [description = std::move(description)](const std::vector<std::string>&) -> run_result {
        throw std::runtime_error(description);
    };
}

packing_fields scripted_host::read_fields() {
    ++field_reads;
    return fields;
}

run_result scripted_host::run_tool(const std::vector<std::string>& cmd) {
    runs.push_back(cmd);
    return run(cmd);
}

box_answer scripted_host::show_box(box_kind kind, std::string_view title, std::string_view message,
                                   box_buttons buttons, box_text text) {
    if (failing_boxes > 0) {
        --failing_boxes;
        throw std::runtime_error("box failed");
    }
    boxes.push_back({kind, std::string(title), std::string(message), buttons, text});
    return boxes.size() <= answers.size() ? answers[boxes.size() - 1] : box_answer::ok;
}

void scripted_host::open_in_file_manager(const std::string& target, bool select) {
    opened.push_back({target, select});
    if (!open_failure.empty()) {
        if (no_file_manager) {
            throw exe_packer::no_file_manager(open_failure);
        }
        throw std::runtime_error(open_failure);
    }
}

void press_start_button(scripted_host& host) {
    packing_flow flow;
    auto cmd = take_steps(flow, flow.start_packing(host.read_fields()), host);
    while (cmd) {
        packing_step next;
        try {
            next = flow.run_ended(host.run_tool(*cmd));
        } catch (...) {
            next = flow.failed(std::current_exception());
        }
        cmd = take_steps(flow, std::move(next), host);
    }
}

} // namespace exe_packer::core_testing
