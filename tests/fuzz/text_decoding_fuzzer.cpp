// Whatever bytes a tool writes, the text that reaches a box is valid UTF-8 with LF line ends,
// each ill-formed subpart is one U+FFFD, and text that was fine already is left alone.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/text_decoding.h"
#include "packaging/visible_text.h"
#include "reference_line_ends.h"
#include "reference_utf8_repair.h"
#include "shown_text_check.h"
#include "utf8_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

using exe_packer::to_valid_utf8;

namespace {

std::string ascii_only(std::string_view text) {
    std::string ascii;
    std::copy_if(text.begin(), text.end(), std::back_inserter(ascii),
                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii;
}

std::size_t line_ends(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool lone_lf = text[at] == '\n' && (at == 0 || text[at - 1] != '\r');
        if (text[at] == '\r' || lone_lf) {
            ++count;
        }
    }
    return count;
}

} // namespace

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = exe_packer::fuzzing::as_bytes(data, size);

    const std::string repaired = to_valid_utf8(bytes);
    FUZZ_CHECK(exe_packer::fuzzing::is_valid_utf8(repaired));
    FUZZ_CHECK(repaired == exe_packer::fuzzing::reference_utf8_repair(bytes));
    // An ASCII byte never belongs to an ill-formed sequence, so none is lost or added.
    FUZZ_CHECK(ascii_only(repaired) == ascii_only(bytes));

    // The text of a box, made in one pass: the repair, the line ends, and each NUL as U+FFFD
    // (visible_text_fuzzer holds the rest of its rules).
    const std::string shown = exe_packer::visible_text(bytes);
    FUZZ_CHECK(exe_packer::fuzzing::is_valid_utf8(shown));
    FUZZ_CHECK(shown.find('\r') == std::string::npos);
    FUZZ_CHECK(shown.find('\0') == std::string::npos);
    FUZZ_CHECK(std::count(shown.begin(), shown.end(), '\n') ==
               static_cast<std::ptrdiff_t>(line_ends(repaired)));
    FUZZ_CHECK(exe_packer::visible_text(shown) == shown);

    // Where nothing else acts, the same as the three rules one after the other.
    std::string expected = exe_packer::testing::with_lf_line_ends(repaired);
    for (std::size_t at = expected.find('\0'); at != std::string::npos;
         at = expected.find('\0', at)) {
        expected.replace(at, 1, "\xEF\xBF\xBD");
    }
    if (!exe_packer::fuzzing::has_acting_character(expected)) {
        FUZZ_CHECK(shown == expected);
    }

    if (exe_packer::fuzzing::is_valid_utf8(bytes)) {
        FUZZ_CHECK(repaired == bytes);
        if (bytes.find_first_of(std::string_view("\r\0", 2)) == std::string_view::npos &&
            !exe_packer::fuzzing::has_acting_character(bytes)) {
            FUZZ_CHECK(shown == bytes);
        }
    }
    return 0;
}
