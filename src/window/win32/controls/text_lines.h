// The lines a text is shown in, found once: split at its line breaks (CR LF, LF or CR), and a
// line longer than longest_piece code units in pieces of that many, so that drawing a line or
// finding the character under the mouse never measures more than that much text. Positions are
// indexes of the text's code units: UTF-16 units for wide text, bytes for UTF-8 (the text view
// keeps a report as UTF-8, as the core hands it over). The text is not copied and must outlive
// the lines. Plain C++ on string views, so that it is tested on any platform.
#pragma once

#include "packaging/display_pieces.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace exe_packer::win32 {

template <class Char> class basic_text_lines {
public:
    static constexpr std::size_t longest_piece = longest_display_piece;

    basic_text_lines() = default;
    explicit basic_text_lines(std::basic_string_view<Char> text);

    [[nodiscard]] std::basic_string_view<Char> text() const { return text_; }
    // At least one: an empty text, and a text ending with a line break, end with an empty line.
    [[nodiscard]] std::size_t count() const { return starts_.size(); }
    [[nodiscard]] std::size_t start(std::size_t line) const { return starts_[line]; }
    // Where the line's characters end, before its line break.
    [[nodiscard]] std::size_t end(std::size_t line) const;
    [[nodiscard]] bool ends_with_break(std::size_t line) const;
    [[nodiscard]] std::basic_string_view<Char> line(std::size_t line) const;
    // The line a position is on: at the boundary of two pieces, the later one.
    [[nodiscard]] std::size_t line_of(std::size_t position) const;
    // The line with the most code units.
    [[nodiscard]] std::basic_string_view<Char> longest() const;
    // One character back or on, a CR LF, a surrogate pair and a UTF-8 sequence counting as one.
    [[nodiscard]] std::size_t before(std::size_t position) const;
    [[nodiscard]] std::size_t after(std::size_t position) const;

private:
    // Where the next line begins, or the text's end after the last.
    [[nodiscard]] std::size_t next_start(std::size_t line) const;

    std::basic_string_view<Char> text_;
    std::vector<std::size_t> starts_{0};
};

using text_lines = basic_text_lines<wchar_t>;
using utf8_text_lines = basic_text_lines<char>;

extern template class basic_text_lines<wchar_t>;
extern template class basic_text_lines<char>;

} // namespace exe_packer::win32
