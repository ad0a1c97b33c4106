// The lines a text is shown in, found once: split at its line breaks (CR LF, LF or CR), and a
// line longer than longest_piece characters in pieces of that many, so that drawing a line or
// finding the character under the mouse never measures more than that much text. Positions are
// indexes of UTF-16 units of the text; the text is not copied and must outlive the lines.
// Plain C++ on std::wstring_view, so that it is tested on any platform.
#pragma once

#include "packaging/display_pieces.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace exe_packer::win32 {

class text_lines {
public:
    static constexpr std::size_t longest_piece = longest_display_piece;

    text_lines() = default;
    explicit text_lines(std::wstring_view text);

    [[nodiscard]] std::wstring_view text() const { return text_; }
    // At least one: an empty text, and a text ending with a line break, end with an empty line.
    [[nodiscard]] std::size_t count() const { return starts_.size(); }
    [[nodiscard]] std::size_t start(std::size_t line) const { return starts_[line]; }
    // Where the line's characters end, before its line break.
    [[nodiscard]] std::size_t end(std::size_t line) const;
    [[nodiscard]] bool ends_with_break(std::size_t line) const;
    [[nodiscard]] std::wstring_view line(std::size_t line) const;
    // The line a position is on: at the boundary of two pieces, the later one.
    [[nodiscard]] std::size_t line_of(std::size_t position) const;
    // The line with the most characters.
    [[nodiscard]] std::wstring_view longest() const;
    // One character back or on, a CR LF and a surrogate pair counting as one.
    [[nodiscard]] std::size_t before(std::size_t position) const;
    [[nodiscard]] std::size_t after(std::size_t position) const;

private:
    // Where the next line begins, or the text's end after the last.
    [[nodiscard]] std::size_t next_start(std::size_t line) const;

    std::wstring_view text_;
    std::vector<std::size_t> starts_{0};
};

} // namespace exe_packer::win32
