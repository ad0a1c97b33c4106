#include "outcome.h"

#include "texts.h"
#include "tool_end.h"
#include "visible_text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace exe_packer {

box make_box(box_kind kind, std::string_view title, std::string_view message) {
    return {kind, visible_text(title), visible_text(message)};
}

box make_box(box_kind kind, std::string_view title, std::string_view heading,
             std::string_view detail) {
    std::string message;
    message.reserve(heading.size() + 1 + detail.size());
    append_visible_text(message, heading);
    message.push_back('\n');
    append_visible_text(message, detail);
    return {kind, visible_text(title), std::move(message)};
}

namespace {

// The tool's line, after its clock: "<ms> WARNING: Ignoring icon; supported only on ...".
constexpr std::string_view ignored_icon_line =
    "WARNING: Ignoring icon; supported only on Windows and macOS!";

bool tool_ignored_icon(std::string_view standard_error) {
    for (std::size_t found = standard_error.find(ignored_icon_line);
         found != std::string_view::npos;
         found = standard_error.find(ignored_icon_line, found + 1)) {
        const std::size_t end = found + ignored_icon_line.size();
        const bool line_begins =
            found == 0 || standard_error[found - 1] == ' ' || standard_error[found - 1] == '\n';
        const bool line_ends = end == standard_error.size() || standard_error[end] == '\r' ||
                               standard_error[end] == '\n';
        if (line_begins && line_ends) {
            return true;
        }
    }
    return false;
}

// What stands above the tool's report in a failure's message: 打包失败！ and, for a tool that
// did not end by itself, the line that says how it ended, each on a line of its own.
std::string failure_heading(const run_result& result) {
    std::string heading = visible_text(text::failure_message);
    heading.push_back('\n');
    if (const std::string how_it_ended =
            result.exited_normally ? std::string() : abnormal_end_line(result.exit_status);
        !how_it_ended.empty()) {
        append_visible_text(heading, how_it_ended);
        heading.push_back('\n');
    }
    return heading;
}

box failure_box_of(std::string message) {
    box failure{box_kind::error, visible_text(text::error_title), std::move(message)};
    failure.text = box_text::tool_report;
    return failure;
}

// 打包失败！ over the tool's report. The report is copied once, into the message.
box failure_box(const run_result& result) {
    const std::string heading = failure_heading(result);
    std::string message;
    message.reserve(heading.size() + result.standard_error.size());
    message.append(heading);
    append_visible_text(message, result.standard_error);
    return failure_box_of(std::move(message));
}

// The same in the report's own buffer; the heading goes in before it there, in place when the
// buffer has room (a CR LF made LF leaves some).
box failure_box(run_result&& result) {
    std::string message = std::move(result.standard_error);
    make_visible_in_place(message);
    message.insert(0, failure_heading(result));
    return failure_box_of(std::move(message));
}

} // namespace

box judge_outcome(const run_result& result) {
    return judge_outcome(result, {});
}

box judge_outcome(const run_result& result, const missing_imports& missing) {
    if (!result.exited_normally || result.exit_status != 0) {
        return failure_box(result);
    }
    box made = missing.modules.empty()
                   ? make_box(box_kind::information, text::success_title, text::success_message)
                   : missing_imports_box(missing);
    made.buttons = box_buttons::ok_and_open_folder;
    if (tool_ignored_icon(result.standard_error)) {
        made.message.push_back('\n');
        made.message.append(text::ignored_icon_note);
    }
    return made;
}

box judge_outcome(run_result&& result, const missing_imports& missing) {
    if (!result.exited_normally || result.exit_status != 0) {
        return failure_box(std::move(result));
    }
    return judge_outcome(std::as_const(result), missing);
}

box missing_imports_box(const missing_imports& missing) {
    std::string detail(text::missing_imports_before_script);
    detail.append(missing.script_name);
    detail.append(text::missing_imports_after_script);
    // With 12 modules, named is 10: ten names are joined, and the count appended below is 12, the
    // total, not the 2 left out.
    const std::size_t named = std::min(missing.modules.size(), most_missing_modules_named);
    for (std::size_t index = 0; index < named; ++index) {
        if (index > 0) {
            detail.append(text::module_name_separator);
        }
        detail.append(missing.modules[index]);
    }
    if (named < missing.modules.size()) {
        detail.append(text::more_modules_before_count);
        detail.append(std::to_string(missing.modules.size()));
        detail.append(text::more_modules_after_count);
    }
    box warning =
        make_box(box_kind::warning, text::warning_title, text::missing_imports_heading, detail);
    warning.buttons = box_buttons::ok_and_open_folder;
    return warning;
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

box missing_tool_box(std::string_view tool, std::string_view description) {
    box missing = failed_start_box(tool, description);
    // The message has already been converted by make_box, so the hint is appended as it stands and
    // must itself be valid UTF-8 with LF line ends and no NUL.
    missing.message.push_back('\n');
    missing.message.append(text::install_hint);
    return missing;
}

box open_failure_box(std::string_view folder, open_failure_cause cause,
                     std::string_view description) {
    if (cause != open_failure_cause::no_file_manager) {
        return unexpected_error_box(description);
    }
    std::string sentence(text::no_file_manager);
    sentence.append(folder);
    return unexpected_error_box(sentence);
}

namespace {

template <class Char>
basic_message_parts<Char> split_heading_of(std::basic_string_view<Char> message) {
    const std::size_t line_end = message.find(Char('\n'));
    if (line_end == std::basic_string_view<Char>::npos) {
        return {message, {}};
    }
    // "a\nb\nc" gives "a" and "b\nc": later line feeds stay in the body. Both parts are views, so
    // the caller's text must outlive them.
    return {message.substr(0, line_end), message.substr(line_end + 1)};
}

} // namespace

message_parts split_heading(std::string_view message) {
    return split_heading_of(message);
}

basic_message_parts<wchar_t> split_heading(std::wstring_view message) {
    return split_heading_of(message);
}

basic_message_parts<char16_t> split_heading(std::u16string_view message) {
    return split_heading_of(message);
}

} // namespace exe_packer
