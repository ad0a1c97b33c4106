#include "start_packing.h"

#include "command.h"
#include "outcome.h"
#include "texts.h"

#include <exception>

namespace exe_packer {
namespace {

// The one way a box reaches the front end: made by make_box, so never with a NUL in it.
void show(packing_host& host, const box& shown) {
    host.show_box(shown.kind, shown.title, shown.message);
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

    // Any failure from here on, showing the result box included, ends in the error box.
    // Should that box fail too, the failure is the front end's to report.
    box error{box_kind::error, {}, {}};
    try {
        const auto cmd = build_cmd({py_file, icon_file, output_dir});
        // The finished run is dropped as soon as it is judged: a long report is not kept twice
        // while its box is open.
        const box outcome = judge_outcome(host.run_tool(cmd));
        show(host, outcome);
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
    show(host, error);
}

} // namespace exe_packer
