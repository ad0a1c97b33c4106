// The tool's argument vector, for any three field texts: fixed options in fixed places, every
// path one element, no path that the tool could take for an option, and no icon from a field of
// only whitespace.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/command.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using exe_packer::build_cmd;
using exe_packer::packing_fields;

namespace {

// The element handed over for a field: the text itself, or "./" and the text when the text
// starts with '-'.
bool names_field(const std::string& element, const std::string& field) {
    if (!field.empty() && field.front() == '-') {
        return element == "./" + field;
    }
    return element == field;
}

// A field of nothing but whitespace gives no icon: each character one of Unicode's spaces,
// matched by its UTF-8 bytes.
bool only_whitespace(std::string_view text) {
    static const std::initializer_list<std::string_view> spaces{
        "\t",           "\n",           "\v",
        "\f",           "\r",           " ",
        "\xC2\x85",     "\xC2\xA0",     "\xE1\x9A\x80",
        "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82",
        "\xE2\x80\x83", "\xE2\x80\x84", "\xE2\x80\x85",
        "\xE2\x80\x86", "\xE2\x80\x87", "\xE2\x80\x88",
        "\xE2\x80\x89", "\xE2\x80\x8A", "\xE2\x80\xA8",
        "\xE2\x80\xA9", "\xE2\x80\xAF", "\xE2\x81\x9F",
        "\xE3\x80\x80"};
    while (!text.empty()) {
        const auto space = std::find_if(spaces.begin(), spaces.end(),
                                        [text](std::string_view s) { return text.starts_with(s); });
        if (space == spaces.end()) {
            return false;
        }
        text.remove_prefix(space->size());
    }
    return true;
}

} // namespace

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> pieces =
        exe_packer::fuzzing::split(exe_packer::fuzzing::as_bytes(data, size), '\0');
    pieces.resize(3);
    const packing_fields fields{pieces[0], pieces[1], pieces[2]};

    const std::vector<std::string> cmd = build_cmd(fields);

    const bool with_icon = !only_whitespace(fields.icon_file);
    FUZZ_CHECK(cmd.size() == (with_icon ? 8U : 6U));
    FUZZ_CHECK(cmd[0] == "pyinstaller");
    FUZZ_CHECK(cmd[1] == "--onefile");
    FUZZ_CHECK(cmd[2] == "--noconsole");
    FUZZ_CHECK(cmd[3] == "--distpath");
    FUZZ_CHECK(names_field(cmd[4], fields.output_dir));
    FUZZ_CHECK(names_field(cmd[5], fields.py_file));
    if (with_icon) {
        FUZZ_CHECK(cmd[6] == "--icon");
        FUZZ_CHECK(names_field(cmd[7], fields.icon_file));
    }

    for (const std::size_t index : {4U, 5U, 7U}) {
        if (index < cmd.size()) {
            FUZZ_CHECK(!cmd[index].starts_with('-'));
        }
    }
    return 0;
}
