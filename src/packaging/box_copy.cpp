#include "box_copy.h"

namespace exe_packer {
namespace {

// The standard box puts this after each of its buttons' names.
constexpr std::string_view after_button = "   ";

void append_line(std::string& text, std::string_view line) {
    text.append(line);
    text.push_back('\n');
}

} // namespace

std::string box_copy_form(std::string_view title, std::string_view message,
                          std::string_view button) {
    std::string text;
    text.reserve(title.size() + message.size() + button.size() + 5 * (copy_form_rule.size() + 1) +
                 after_button.size() + 3);
    append_line(text, copy_form_rule);
    append_line(text, title);
    append_line(text, copy_form_rule);
    append_line(text, message);
    append_line(text, copy_form_rule);
    text.append(button);
    append_line(text, after_button);
    append_line(text, copy_form_rule);
    return text;
}

std::string text_to_copy(const box_copy_source& box) {
    if (!box.selection.empty()) {
        return std::string(box.selection);
    }
    return box_copy_form(box.title, box.message, box.button);
}

} // namespace exe_packer
