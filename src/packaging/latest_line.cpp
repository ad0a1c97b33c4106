#include "latest_line.h"

#include "utf8.h"
#include "visible_text.h"

#include <algorithm>
#include <cstdint>

namespace exe_packer {
namespace {

// A status line is one line: a tab there is only a gap between words.
std::string as_one_line(std::string text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// One line as the box would decode it, with the box's rules of what is shown (visible_text.h).
// Of a line that is not complete (still being written, or cut at kept_bytes), a character or an
// escape sequence whose last bytes are missing is left out: it is no error yet.
std::string decode_line(std::string_view line, bool complete, const system_decoder& decode_system) {
    const text_end end = complete ? text_end::complete : text_end::open;
    const std::string_view whole_characters =
        complete ? line : line.substr(0, line.size() - incomplete_utf8_tail(line));
    if (is_valid_utf8(whole_characters)) {
        return as_one_line(visible_text(line, end));
    }
    std::string text = to_valid_utf8(decode_system(line));
    // The system's encoding has its own multi-byte characters; one cut short reads as U+FFFD.
    if (!complete && !line.empty() && static_cast<std::uint8_t>(line.back()) >= 0x80 &&
        text.ends_with(replacement_character)) {
        text.resize(text.size() - replacement_character.size());
    }
    return as_one_line(visible_text(text, end));
}

} // namespace

bool latest_line::extend_open(std::string_view piece) {
    const std::size_t room = kept_bytes - open_.size();
    const std::string_view kept = piece.substr(0, std::min(room, piece.size()));
    open_.append(kept);
    open_was_cut_ = open_was_cut_ || kept.size() < piece.size();
    open_is_blank_ = !has_visible_text(open_, text_end::open);
    return !kept.empty();
}

bool latest_line::finish_open(std::string_view piece) {
    extend_open(piece);
    const bool shown = has_visible_text(open_, open_was_cut_ ? text_end::open : text_end::complete);
    if (shown) {
        finished_.swap(open_);
        finished_was_cut_ = open_was_cut_;
    }
    open_.clear();
    open_is_blank_ = true;
    open_was_cut_ = false;
    return shown;
}

void latest_line::append(std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::size_t last_end = bytes.find_last_of(line_end_bytes);
    if (last_end == std::string_view::npos) {
        // More of a line already cut at kept_bytes changes nothing that is shown.
        if (extend_open(bytes)) {
            ++version_;
        }
        return;
    }
    ++version_;
    // From the last line end backwards, to the first line that holds more than blanks: a
    // large read of many lines is not walked through from its start.
    std::size_t end = last_end;
    while (true) {
        const std::size_t start =
            end == 0 ? std::string_view::npos : bytes.find_last_of(line_end_bytes, end - 1);
        if (start == std::string_view::npos) {
            // The first line of this read continues the open one.
            finish_open(bytes.substr(0, end));
            break;
        }
        const std::string_view line = bytes.substr(start + 1, end - start - 1);
        // Only what is kept of a line counts, as when the line comes over several reads.
        if (has_visible_text(line.substr(0, kept_bytes),
                             line.size() > kept_bytes ? text_end::open : text_end::complete)) {
            open_.clear();
            open_is_blank_ = true;
            open_was_cut_ = false;
            finish_open(line);
            break;
        }
        end = start;
    }
    extend_open(bytes.substr(last_end + 1));
}

std::string latest_line::text(const system_decoder& decode_system) const {
    if (!open_is_blank_) {
        return decode_line(open_, false, decode_system);
    }
    if (finished_.empty()) {
        return {};
    }
    return decode_line(finished_, !finished_was_cut_, decode_system);
}

} // namespace exe_packer
