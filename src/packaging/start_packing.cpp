#include "start_packing.h"

#include "command.h"
#include "outcome.h"
#include "texts.h"

#include <exception>

namespace exe_packer {

void start_packing(packing_host& host) {
    const auto [py_file, icon_file, output_dir] = host.read_fields();
    if (py_file.empty()) {
        host.show_box(box_kind::warning, text::warning_title, text::missing_py_file);
        return;
    }
    if (output_dir.empty()) {
        host.show_box(box_kind::warning, text::warning_title, text::missing_output_dir);
        return;
    }

    // Any failure from here on, showing the result box included, ends in the error box.
    // Should that box fail too, the failure is the front end's to report.
    box error{box_kind::error, {}, {}};
    try {
        const auto cmd = build_cmd({py_file, icon_file, output_dir});
        // The finished run is dropped as soon as it is judged: a long report is not kept twice
        // while its box is open.
        const box outcome = judge_outcome(host.run_tool(cmd));
        host.show_box(outcome.kind, outcome.title, outcome.message);
        return;
    } catch (const run_abandoned&) {
        // The window is closing: the user asked for no outcome.
        return;
    } catch (const tool_start_failure& failure) {
        error = failed_start_box(tool_name, failure.what());
    } catch (const std::exception& failure) {
        error = unexpected_error_box(failure.what());
    } catch (...) {
        error = unexpected_error_box({});
    }
    host.show_box(error.kind, error.title, error.message);
}

} // namespace exe_packer
