#include "outcome.h"

#include "text_decoding.h"
#include "texts.h"

namespace exe_packer {

box make_box(box_kind kind, std::string_view title, std::string_view message) {
    return {kind, to_display_text(title), to_display_text(message)};
}

box make_box(box_kind kind, std::string_view title, std::string_view heading,
             std::string_view detail) {
    std::string message;
    message.reserve(heading.size() + 1 + detail.size());
    append_display_text(message, heading);
    message.push_back('\n');
    append_display_text(message, detail);
    return {kind, to_display_text(title), std::move(message)};
}

box judge_outcome(const run_result& result) {
    if (result.exited_normally && result.exit_status == 0) {
        return make_box(box_kind::information, text::success_title, text::success_message);
    }
    return make_box(box_kind::error, text::error_title, text::failure_message,
                    result.standard_error);
}

box unexpected_error_box(std::string_view description) {
    return make_box(box_kind::error, text::error_title, text::unexpected_error_message,
                    description.empty() ? text::unknown_failure : description);
}

box failed_start_box(std::string_view tool, std::string_view description) {
    std::string named(tool);
    named.append(": ");
    named.append(description.empty() ? text::unknown_failure : description);
    return unexpected_error_box(named);
}

message_parts split_heading(std::string_view message) {
    const std::size_t line_end = message.find('\n');
    if (line_end == std::string_view::npos) {
        return {message, {}};
    }
    return {message.substr(0, line_end), message.substr(line_end + 1)};
}

} // namespace exe_packer
