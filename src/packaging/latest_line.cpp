#include "latest_line.h"

#include "utf8.h"

#include <algorithm>
#include <cstdint>

namespace exe_packer {
namespace {

// Spaces and control characters only: nothing a reader would see.
bool is_blank(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) {
        const auto byte = static_cast<std::uint8_t>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

// Valid UTF-8 without its control characters (C0, DEL and C1): a status line has one line and
// no tabs, and an escape sequence must not reach the label.
std::string without_controls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if (byte < 0x20 || byte == 0x7F) {
            continue;
        }
        // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F.
        if (byte == 0xC2 && at + 1 < text.size() &&
            static_cast<std::uint8_t>(text[at + 1]) <= 0x9F) {
            ++at;
            continue;
        }
        shown.push_back(text[at]);
    }
    return shown;
}

// One line as the box would decode it. Of a line that is not complete (still being written, or
// cut at kept_bytes), a character whose last bytes are missing is left out: it is no error yet.
std::string decode_line(std::string_view line, bool complete, const system_decoder& decode_system) {
    const std::string_view whole_characters =
        complete ? line : line.substr(0, line.size() - incomplete_utf8_tail(line));
    if (is_valid_utf8(whole_characters)) {
        return without_controls(whole_characters);
    }
    std::string text = to_valid_utf8(decode_system(line));
    // The system's encoding has its own multi-byte characters; one cut short reads as U+FFFD.
    if (!complete && !line.empty() && static_cast<std::uint8_t>(line.back()) >= 0x80 &&
        text.ends_with(replacement_character)) {
        text.resize(text.size() - replacement_character.size());
    }
    return without_controls(text);
}

} // namespace

bool latest_line::extend_open(std::string_view piece) {
    const std::size_t room = kept_bytes - open_.size();
    const std::string_view kept = piece.substr(0, std::min(room, piece.size()));
    open_.append(kept);
    open_was_cut_ = open_was_cut_ || kept.size() < piece.size();
    open_is_blank_ = open_is_blank_ && is_blank(kept);
    return !kept.empty();
}

bool latest_line::finish_open(std::string_view piece) {
    extend_open(piece);
    const bool shown = !open_is_blank_;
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
        if (!is_blank(line.substr(0, kept_bytes))) {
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
        std::string open_text = decode_line(open_, false, decode_system);
        if (!open_text.empty()) {
            return open_text;
        }
    }
    if (finished_.empty()) {
        return {};
    }
    return decode_line(finished_, !finished_was_cut_, decode_system);
}

} // namespace exe_packer
