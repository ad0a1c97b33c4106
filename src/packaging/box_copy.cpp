/*
 * Builds the text a box puts on the clipboard, for narrow and wide characters alike. Both
 * text_to_copy overloads go through copy_of, which returns a selection or gathers the buttons and
 * hands the parts to copy_form. The box_copy_form overloads call copy_form directly, so they know
 * no selection.
 */
#include "box_copy.h"

#include <vector>

namespace exe_packer {
namespace {

// The ordinary box puts this after each of its buttons' names.
constexpr std::string_view after_button = "   ";

// The form's own texts are ASCII, the same in any character type.
template <class Char> void append_ascii(std::basic_string<Char>& text, std::string_view ascii) {
    for (const char c : ascii) {
        text.push_back(static_cast<Char>(c));
    }
}

// The copy form, written once for every character type and line end.
template <class Char>
std::basic_string<Char> copy_form(std::basic_string_view<Char> title,
                                  std::basic_string_view<Char> message,
                                  std::span<const std::basic_string_view<Char>> buttons,
                                  std::basic_string_view<Char> line_end) {
    std::size_t buttons_size = 0;
    for (const auto button : buttons) {
        buttons_size += button.size() + after_button.size();
    }
    std::basic_string<Char> text;
    // Four rules and seven line ends are written below, so room for five and eight covers the
    // whole text and the appends never reallocate. A line added to the form needs these factors
    // checked again.
    text.reserve(title.size() + message.size() + buttons_size + 5 * copy_form_rule.size() +
                 8 * line_end.size());
    const auto append_line = [&](std::basic_string_view<Char> line) {
        text.append(line);
        text.append(line_end);
    };
    const auto append_rule = [&] {
        append_ascii(text, copy_form_rule);
        text.append(line_end);
    };
    append_rule();
    append_line(title);
    append_rule();
    append_line(message);
    append_rule();
    for (const auto button : buttons) {
        text.append(button);
        append_ascii(text, after_button);
    }
    text.append(line_end);
    append_rule();
    return text;
}

template <class Char>
std::basic_string<Char> copy_of(const basic_box_copy_source<Char>& shown,
                                std::basic_string_view<Char> line_end) {
    // A selection is returned without rules, title or buttons, and line_end is not applied to it.
    if (!shown.selection.empty()) {
        return std::basic_string<Char>(shown.selection);
    }
    // Holds views, not copies of the names, with the first button ahead of the further ones as the
    // box shows them.
    std::vector<std::basic_string_view<Char>> buttons{shown.button};
    buttons.insert(buttons.end(), shown.further_buttons.begin(), shown.further_buttons.end());
    return copy_form<Char>(shown.title, shown.message, buttons, line_end);
}

} // namespace

std::string box_copy_form(std::string_view title, std::string_view message,
                          std::string_view button) {
    // The span points at the parameter itself, which outlives the call.
    return box_copy_form(title, message, std::span<const std::string_view>(&button, 1));
}

std::string box_copy_form(std::string_view title, std::string_view message,
                          std::span<const std::string_view> buttons) {
    return copy_form<char>(title, message, buttons, "\n");
}

std::string text_to_copy(const box_copy_source& shown) {
    return copy_of<char>(shown, "\n");
}

std::wstring text_to_copy(const wide_box_copy_source& shown, std::wstring_view line_end) {
    return copy_of<wchar_t>(shown, line_end);
}

} // namespace exe_packer
