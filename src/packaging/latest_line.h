// The line the tool wrote last, followed as its standard error arrives, for the status line of
// a run. Only that line is kept, and only its first few KiB: never a second copy of the report.
#pragma once

#include "text_decoding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace exe_packer {

class latest_line {
public:
    // The most of one line that is kept; the rest of a longer line is never shown, since the
    // status line elides it long before.
    static constexpr std::size_t kept_bytes = 4096;

    // The next bytes read from the tool's standard error, in the order they came. A read may
    // end anywhere, even inside a character.
    void append(std::string_view bytes);

    // The line to show: the last line that shows anything (has_visible_text: a line of only
    // blanks, zero-width characters, controls or escape sequences does not replace it); while a
    // line has no line end yet, the part written so far; after a carriage return, the piece
    // after it, so that a tool that redraws a line shows its latest state. Decoded as the box
    // decodes, line by line (valid UTF-8 as UTF-8, anything else by decode_system), and shown
    // by the box's rules (visible_text.h: escape sequences removed, controls as U+FFFD), a tab
    // as a space. Of a line still being written, a character or an escape sequence not yet
    // complete waits for the rest of it.
    [[nodiscard]] std::string text(const system_decoder& decode_system) const;

    // Changes whenever text() could have changed, so that a front end redraws only then.
    [[nodiscard]] std::uint64_t version() const { return version_; }

private:
    // Adds what still fits of piece to the open line; returns whether anything did.
    bool extend_open(std::string_view piece);
    // The open line, extended by piece, is finished: it is the one to show if it shows
    // anything. Returns whether it did.
    bool finish_open(std::string_view piece);

    std::string finished_; // the last finished line that shows anything
    std::string open_;     // the line being written, after the last line end or carriage return
    bool open_is_blank_ = true;     // open_ shows nothing (yet)
    bool open_was_cut_ = false;     // open_ is the start of a longer line
    bool finished_was_cut_ = false; // and finished_ likewise
    std::uint64_t version_ = 0;
};

} // namespace exe_packer
