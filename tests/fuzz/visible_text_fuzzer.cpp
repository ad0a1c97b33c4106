// Whatever a tool writes, what reaches the screen shows only what can be seen: valid UTF-8 with
// LF line ends, no escape sequence, nothing that acts rather than shows; shown again, it is as
// it is; the start of a line still being written shows no more than the whole line will; and a
// line that shows nothing by has_visible_text has no letter left in its text. Made in the
// text's own buffer, what is shown is the same.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/visible_text.h"
#include "shown_text_check.h"
#include "utf8_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

bool has_printable_ascii(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

} // namespace

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    using exe_packer::text_end;
    const std::string_view bytes = exe_packer::fuzzing::as_bytes(data, size);

    const std::string shown = exe_packer::visible_text(bytes);
    FUZZ_CHECK(exe_packer::fuzzing::is_valid_utf8(shown));
    FUZZ_CHECK(shown.find('\r') == std::string::npos);
    FUZZ_CHECK(shown.find('\x1B') == std::string::npos);
    FUZZ_CHECK(!exe_packer::fuzzing::has_acting_character(shown));
    FUZZ_CHECK(exe_packer::visible_text(shown) == shown);
    // At worst each byte became U+FFFD.
    FUZZ_CHECK(shown.size() <= 3 * bytes.size());

    std::string appended = "打包失败！\n";
    exe_packer::append_visible_text(appended, bytes);
    FUZZ_CHECK(appended == "打包失败！\n" + shown);
    // Made in its own buffer, it is the same.
    std::string in_place(bytes);
    exe_packer::make_visible_in_place(in_place);
    FUZZ_CHECK(in_place == shown);

    // Cut anywhere, the part so far shows a start of the whole, and never more than it.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    const std::string so_far = exe_packer::visible_text(bytes.substr(0, cut), text_end::open);
    FUZZ_CHECK(exe_packer::fuzzing::is_valid_utf8(so_far));
    FUZZ_CHECK(shown.starts_with(so_far));

    if (!exe_packer::has_visible_text(bytes)) {
        FUZZ_CHECK(!has_printable_ascii(shown));
    }
    if (has_printable_ascii(shown)) {
        FUZZ_CHECK(exe_packer::has_visible_text(bytes));
    }
    if (!exe_packer::has_visible_text(bytes.substr(0, cut), text_end::open)) {
        FUZZ_CHECK(!has_printable_ascii(so_far));
    }
    return 0;
}
