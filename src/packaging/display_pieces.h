// How a text is cut into the lines a view shows: at its line breaks (LF, CR LF or a lone CR),
// and a line longer than longest_display_piece characters in pieces of that many, so that a view
// never lays out, measures or draws more than that much of one line at once. A piece never ends
// between the halves of a UTF-16 surrogate pair nor inside a UTF-8 sequence. The pieces are only
// how the text is shown: what is copied is the text itself.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace exe_packer {

inline constexpr std::size_t longest_display_piece = 1024;

namespace detail {

// Whether a piece may not begin at c: the second half of a surrogate pair, or a UTF-8
// continuation byte.
template <class Char> constexpr bool continues_character(Char c) {
    if constexpr (sizeof(Char) == 1) {
        return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
    } else {
        return c >= 0xDC00 && c <= 0xDFFF;
    }
}

} // namespace detail

// Calls on_start(position, cut) for the start of each shown line after the first, in order: cut
// is true where a long line is cut into pieces, false after a line break.
template <class Char, class OnStart>
void for_each_display_line_start(std::basic_string_view<Char> text, OnStart&& on_start,
                                 std::size_t longest = longest_display_piece) {
    std::size_t piece = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const Char c = text[at];
        if (c == Char('\n') || c == Char('\r')) {
            if (c == Char('\r') && at + 1 < text.size() && text[at + 1] == Char('\n')) {
                ++at;
            }
            piece = at + 1;
            on_start(piece, false);
        } else if (at - piece == longest) {
            std::size_t cut = at;
            while (cut > piece + 1 && detail::continues_character(text[cut])) {
                --cut;
            }
            piece = cut;
            on_start(piece, true);
        }
    }
}

// Only the cuts: where the pieces of long lines begin. Empty for a text of short lines.
template <class Char>
std::vector<std::size_t> display_piece_cuts(std::basic_string_view<Char> text,
                                            std::size_t longest = longest_display_piece) {
    std::vector<std::size_t> cuts;
    for_each_display_line_start(
        text,
        [&cuts](std::size_t start, bool cut) {
            if (cut) {
                cuts.push_back(start);
            }
        },
        longest);
    return cuts;
}

} // namespace exe_packer
