#include "controls/text_lines.h"

#include "packaging/display_pieces.h"

#include <algorithm>

namespace exe_packer::win32 {
namespace {

template <class Char> bool is_line_break(Char c) {
    return c == Char('\n') || c == Char('\r');
}

// The halves of a UTF-16 surrogate pair.
bool is_high_surrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool is_low_surrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool continues(std::wstring_view text, std::size_t at) {
    return is_low_surrogate(text[at]) && is_high_surrogate(text[at - 1]);
}

// A continuation byte, within the three that may follow a lead byte.
bool continues(std::string_view text, std::size_t at) {
    return detail::continues_character(text[at]);
}

constexpr std::size_t longest_character(wchar_t /*unit*/) {
    return 2;
}

constexpr std::size_t longest_character(char /*unit*/) {
    return 4;
}

} // namespace

template <class Char>
basic_text_lines<Char>::basic_text_lines(std::basic_string_view<Char> text) : text_(text) {
    for_each_display_line_start(text,
                                [this](std::size_t start, bool) { starts_.push_back(start); });
}

template <class Char> std::size_t basic_text_lines<Char>::next_start(std::size_t line) const {
    return line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
}

template <class Char> std::size_t basic_text_lines<Char>::end(std::size_t line) const {
    std::size_t end = next_start(line);
    while (end > starts_[line] && is_line_break(text_[end - 1])) {
        --end;
    }
    return end;
}

template <class Char> bool basic_text_lines<Char>::ends_with_break(std::size_t line) const {
    return end(line) < next_start(line);
}

template <class Char>
std::basic_string_view<Char> basic_text_lines<Char>::line(std::size_t line) const {
    return text_.substr(starts_[line], end(line) - starts_[line]);
}

template <class Char> std::size_t basic_text_lines<Char>::line_of(std::size_t position) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

template <class Char> std::basic_string_view<Char> basic_text_lines<Char>::longest() const {
    std::basic_string_view<Char> longest;
    for (std::size_t at = 0; at < count(); ++at) {
        if (const std::basic_string_view<Char> text = line(at); text.size() > longest.size()) {
            longest = text;
        }
    }
    return longest;
}

template <class Char> std::size_t basic_text_lines<Char>::before(std::size_t position) const {
    if (position == 0) {
        return 0;
    }
    std::size_t at = position - 1;
    if (at > 0 && text_[at] == Char('\n') && text_[at - 1] == Char('\r')) {
        return at - 1;
    }
    while (at > 0 && position - at < longest_character(Char()) && continues(text_, at)) {
        --at;
    }
    return at;
}

template <class Char> std::size_t basic_text_lines<Char>::after(std::size_t position) const {
    if (position >= text_.size()) {
        return text_.size();
    }
    if (position + 1 < text_.size() && text_[position] == Char('\r') &&
        text_[position + 1] == Char('\n')) {
        return position + 2;
    }
    std::size_t at = position + 1;
    while (at < text_.size() && at - position < longest_character(Char()) && continues(text_, at)) {
        ++at;
    }
    return at;
}

template class basic_text_lines<wchar_t>;
template class basic_text_lines<char>;

} // namespace exe_packer::win32
