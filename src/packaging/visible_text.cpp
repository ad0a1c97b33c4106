#include "visible_text.h"

#include "text_decoding.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace exe_packer {
namespace {

constexpr char escape = '\x1B';

constexpr bool between(char c, std::uint8_t low, std::uint8_t high) {
    const auto byte = static_cast<std::uint8_t>(c);
    return byte >= low && byte <= high;
}

// Printable ASCII, tab and line feed: shown as they are.
constexpr bool is_plain(char c) {
    return between(c, 0x20, 0x7E) || c == '\t' || c == '\n';
}

// The characters that act on the text around them rather than show: C1 controls, and the
// bidirectional embeddings, overrides and isolates.
constexpr bool acts(char32_t code_point) {
    return (code_point >= 0x80 && code_point <= 0x9F) ||
           (code_point >= 0x202A && code_point <= 0x202E) ||
           (code_point >= 0x2066 && code_point <= 0x2069);
}

// Whitespace and the default-ignorable characters, which take no room of their own; and the
// blank of the Braille patterns and the Hangul fillers, which draw nothing.
constexpr std::array<std::pair<char32_t, char32_t>, 24> blank_ranges{{
    {0x0009, 0x000D}, {0x0020, 0x0020},   {0x0085, 0x0085},   {0x00A0, 0x00A0},   {0x00AD, 0x00AD},
    {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x1680, 0x1680},   {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x206F},   {0x2800, 0x2800},
    {0x3000, 0x3000}, {0x3164, 0x3164},   {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
}};

bool is_blank(char32_t code_point) {
    return std::any_of(blank_ranges.begin(), blank_ranges.end(), [code_point](const auto& range) {
        return code_point >= range.first && code_point <= range.second;
    });
}

enum class sequence_state { whole, broken, unfinished };

struct sequence {
    sequence_state state;
    std::size_t end = 0; // where a whole sequence ends
};

// The parameters, intermediates and final byte of a CSI, from bytes[at].
sequence read_control_sequence(std::string_view bytes, std::size_t at) {
    while (at < bytes.size() && between(bytes[at], 0x30, 0x3F)) {
        ++at;
    }
    while (at < bytes.size() && between(bytes[at], 0x20, 0x2F)) {
        ++at;
    }
    if (at == bytes.size()) {
        return {sequence_state::unfinished};
    }
    return between(bytes[at], 0x40, 0x7E) ? sequence{sequence_state::whole, at + 1}
                                          : sequence{sequence_state::broken};
}

// The text of an OSC (or DCS, SOS, PM, APC) from bytes[at], up to BEL or ST (ESC \ or U+009C).
// It never spans a line end. Each search stops at the next ESC at the latest, so a line full of
// "ESC ]" is read through only twice.
sequence read_string(std::string_view bytes, std::size_t at) {
    for (; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (c == '\a') {
            return {sequence_state::whole, at + 1};
        }
        if (c == '\xC2' && at + 1 < bytes.size() && bytes[at + 1] == '\x9C') {
            return {sequence_state::whole, at + 2};
        }
        if (c == escape) {
            if (at + 1 == bytes.size()) {
                return {sequence_state::unfinished};
            }
            return bytes[at + 1] == '\\' ? sequence{sequence_state::whole, at + 2}
                                         : sequence{sequence_state::broken};
        }
        if (c == '\r' || c == '\n') {
            return {sequence_state::broken};
        }
    }
    return {sequence_state::unfinished};
}

// The escape sequence that begins at bytes[at], an ESC.
sequence read_escape(std::string_view bytes, std::size_t at) {
    std::size_t next = at + 1;
    if (next == bytes.size()) {
        return {sequence_state::unfinished};
    }
    switch (bytes[next]) {
    case '[':
        return read_control_sequence(bytes, next + 1);
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
        return read_string(bytes, next + 1);
    default:
        break;
    }
    while (next < bytes.size() && between(bytes[next], 0x20, 0x2F)) {
        ++next;
    }
    if (next == bytes.size()) {
        return {sequence_state::unfinished};
    }
    return between(bytes[next], 0x30, 0x7E) ? sequence{sequence_state::whole, next + 1}
                                            : sequence{sequence_state::broken};
}

// Walks bytes as the rules above read them, handing each piece to sink: text(piece) for what
// shows as it is (a run of plain ASCII, or one character), stand_in() for a character that
// acts, undecodable() for an ill-formed sequence. Each returns whether to go on.
template <class Sink> void read_pieces(std::string_view bytes, text_end end, Sink& sink) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto run_end = static_cast<std::size_t>(
            std::find_if_not(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(),
                             is_plain) -
            bytes.begin());
        if (run_end > at) {
            if (!sink.text(bytes.substr(at, run_end - at))) {
                return;
            }
            at = run_end;
            continue;
        }
        const char c = bytes[at];
        bool go_on = true;
        if (c == '\r') {
            go_on = sink.text("\n");
            at += carriage_return_length(bytes, at);
        } else if (c == escape) {
            const sequence read = read_escape(bytes, at);
            if (read.state == sequence_state::unfinished && end == text_end::open) {
                return;
            }
            if (read.state == sequence_state::whole) {
                at = read.end;
            } else {
                go_on = sink.stand_in();
                ++at;
            }
        } else if (static_cast<std::uint8_t>(c) < 0x80) {
            go_on = sink.stand_in();
            ++at;
        } else {
            const utf8_character read = read_utf8_character(bytes.substr(at));
            if (!read.well_formed && read.cut_by_end && end == text_end::open) {
                return;
            }
            if (!read.well_formed) {
                go_on = sink.undecodable();
            } else if (acts(read.code_point)) {
                go_on = sink.stand_in();
            } else {
                go_on = sink.text(bytes.substr(at, read.length));
            }
            at += read.length;
        }
        if (!go_on) {
            return;
        }
    }
}

struct appending_sink {
    std::string& shown;

    [[nodiscard]] bool text(std::string_view piece) const {
        shown.append(piece);
        return true;
    }
    [[nodiscard]] bool stand_in() const {
        shown.append(replacement_character);
        return true;
    }
    [[nodiscard]] bool undecodable() const { return stand_in(); }
};

// Writes what is shown over the bytes already read, in the same buffer: a piece of the bytes
// moves down, a line end made LF and a stand-in go where the character they stand for began or
// before. Where the input is is known exactly after each piece of the bytes and at least one
// byte on after anything else; a stand-in that would reach past that, and everything after it,
// goes to overflow instead, from bytes that nothing has written over.
struct in_place_sink {
    std::string& text;
    std::size_t written = 0;
    std::size_t read = 0; // at most where the input is
    std::string overflow;

    void put(std::string_view piece, std::size_t read_to) {
        if (!overflow.empty() || written + piece.size() > read_to) {
            overflow.append(piece);
            return;
        }
        std::memmove(text.data() + written, piece.data(), piece.size());
        written += piece.size();
        read = read_to;
    }
    bool text_piece(std::string_view piece) {
        const std::less<> before;
        const bool of_the_bytes =
            !before(piece.data(), text.data()) && before(piece.data(), text.data() + text.size());
        put(piece, of_the_bytes
                       ? static_cast<std::size_t>(piece.data() - text.data()) + piece.size()
                       : read + 1);
        return true;
    }
    bool stand_in() {
        put(replacement_character, read + 1);
        return true;
    }
    bool undecodable() { return stand_in(); }
};

// read_pieces calls text(); in_place_sink's own is text_piece, its buffer being named text.
struct in_place_adapter {
    in_place_sink& sink;
    [[nodiscard]] bool text(std::string_view piece) const { return sink.text_piece(piece); }
    [[nodiscard]] bool stand_in() const { return sink.stand_in(); }
    [[nodiscard]] bool undecodable() const { return sink.undecodable(); }
};

// Stops at the first piece that shows something.
struct looking_sink {
    bool found = false;

    bool text(std::string_view piece) {
        if (static_cast<std::uint8_t>(piece[0]) < 0x80) {
            found = std::any_of(piece.begin(), piece.end(), [](char c) { return c > ' '; });
        } else {
            found = !is_blank(read_utf8_character(piece).code_point);
        }
        return !found;
    }
    static bool stand_in() { return true; }
    bool undecodable() {
        found = true;
        return false;
    }
};

} // namespace

void append_visible_text(std::string& shown, std::string_view bytes, text_end end) {
    appending_sink sink{shown};
    read_pieces(bytes, end, sink);
}

std::string visible_text(std::string_view bytes, text_end end) {
    std::string shown;
    shown.reserve(bytes.size());
    append_visible_text(shown, bytes, end);
    return shown;
}

void make_visible_in_place(std::string& text) {
    in_place_sink sink{text, 0, 0, {}};
    in_place_adapter adapter{sink};
    read_pieces(std::string_view(text), text_end::complete, adapter);
    text.resize(sink.written);
    text.append(sink.overflow);
}

bool has_visible_text(std::string_view bytes, text_end end) {
    looking_sink sink;
    read_pieces(bytes, end, sink);
    return sink.found;
}

} // namespace exe_packer
