#include "controls/text_lines.h"

#include "packaging/display_pieces.h"

#include <algorithm>

namespace exe_packer::win32 {
namespace {

bool is_line_break(wchar_t c) {
    return c == L'\n' || c == L'\r';
}

// The halves of a UTF-16 surrogate pair.
bool is_high_surrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool is_low_surrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

text_lines::text_lines(std::wstring_view text) : text_(text) {
    for_each_display_line_start(text,
                                [this](std::size_t start, bool) { starts_.push_back(start); });
}

std::size_t text_lines::next_start(std::size_t line) const {
    return line + 1 < starts_.size() ? starts_[line + 1] : text_.size();
}

std::size_t text_lines::end(std::size_t line) const {
    std::size_t end = next_start(line);
    while (end > starts_[line] && is_line_break(text_[end - 1])) {
        --end;
    }
    return end;
}

bool text_lines::ends_with_break(std::size_t line) const {
    return end(line) < next_start(line);
}

std::wstring_view text_lines::line(std::size_t line) const {
    return text_.substr(starts_[line], end(line) - starts_[line]);
}

std::size_t text_lines::line_of(std::size_t position) const {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

std::wstring_view text_lines::longest() const {
    std::wstring_view longest;
    for (std::size_t at = 0; at < count(); ++at) {
        if (const std::wstring_view text = line(at); text.size() > longest.size()) {
            longest = text;
        }
    }
    return longest;
}

std::size_t text_lines::before(std::size_t position) const {
    if (position == 0) {
        return 0;
    }
    const std::size_t at = position - 1;
    const bool pair = at > 0 && ((text_[at] == L'\n' && text_[at - 1] == L'\r') ||
                                 (is_low_surrogate(text_[at]) && is_high_surrogate(text_[at - 1])));
    return pair ? at - 1 : at;
}

std::size_t text_lines::after(std::size_t position) const {
    if (position >= text_.size()) {
        return text_.size();
    }
    const bool pair =
        position + 1 < text_.size() &&
        ((text_[position] == L'\r' && text_[position + 1] == L'\n') ||
         (is_high_surrogate(text_[position]) && is_low_surrogate(text_[position + 1])));
    return position + (pair ? 2 : 1);
}

} // namespace exe_packer::win32
