// Where each line a report view shows begins in the report's UTF-8 bytes: after each line break
// (LF, CR LF or a lone CR) and, in a line too long to lay out at once, at each of its pieces
// (packaging/display_pieces.h). Four bytes a line, so that an index of short lines stays small
// beside the report; the report itself is not copied and must outlive the index. Toolkit-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace exe_packer::qt {

// One character of UTF-8 text: its bytes and what it stands for. A byte that begins no valid
// sequence is a character of its own, shown as U+FFFD.
struct utf8_character {
    std::size_t length;
    char32_t code;
};

[[nodiscard]] utf8_character character_at(std::string_view text, std::size_t at);

// Whether the byte at in text is inside a character rather than at its start.
[[nodiscard]] bool inside_character(std::string_view text, std::size_t at);

class report_lines {
public:
    // Indexes text; only its first 4 GiB, the most a line start of four bytes can point to.
    explicit report_lines(std::string_view text = {});

    [[nodiscard]] std::string_view text() const { return text_; }
    // At least one, an empty report being one empty line.
    [[nodiscard]] std::size_t count() const { return starts_.size(); }
    [[nodiscard]] std::size_t start(std::size_t line) const { return starts_[line]; }
    // Where the line's characters end: before its line break, or where its next piece begins.
    [[nodiscard]] std::size_t end(std::size_t line) const;
    [[nodiscard]] std::string_view line(std::size_t line) const;
    // Whether the line is a piece that goes on the line before it, with no line break between.
    [[nodiscard]] bool continues(std::size_t line) const;
    // The shown line offset is on; at a cut between pieces, the later piece.
    [[nodiscard]] std::size_t line_of(std::size_t offset) const;
    // The line of the most bytes, the widest a view may have to show.
    [[nodiscard]] std::size_t longest() const { return longest_; }

private:
    std::string_view text_;
    std::vector<std::uint32_t> starts_;
    std::size_t longest_ = 0;
};

} // namespace exe_packer::qt
