#include "box_copy.h"

#include <vector>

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
    return box_copy_form(title, message, std::span<const std::string_view>(&button, 1));
}

std::string box_copy_form(std::string_view title, std::string_view message,
                          std::span<const std::string_view> buttons) {
    std::size_t buttons_size = 0;
    for (const std::string_view button : buttons) {
        buttons_size += button.size() + after_button.size();
    }
    std::string text;
    text.reserve(title.size() + message.size() + buttons_size + 5 * (copy_form_rule.size() + 1) +
                 3);
    append_line(text, copy_form_rule);
    append_line(text, title);
    append_line(text, copy_form_rule);
    append_line(text, message);
    append_line(text, copy_form_rule);
    for (const std::string_view button : buttons) {
        text.append(button);
        text.append(after_button);
    }
    text.push_back('\n');
    append_line(text, copy_form_rule);
    return text;
}

std::string text_to_copy(const box_copy_source& box) {
    if (!box.selection.empty()) {
        return std::string(box.selection);
    }
    std::vector<std::string_view> buttons{box.button};
    buttons.insert(buttons.end(), box.further_buttons.begin(), box.further_buttons.end());
    return box_copy_form(box.title, box.message, buttons);
}

} // namespace exe_packer
