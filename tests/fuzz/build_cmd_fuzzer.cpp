// The tool's argument vector, for any three field texts: fixed options in fixed places, every
// path one element, and no path that the tool could take for an option.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/command.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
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

} // namespace

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> pieces =
        exe_packer::fuzzing::split(exe_packer::fuzzing::as_bytes(data, size), '\0');
    pieces.resize(3);
    const packing_fields fields{pieces[0], pieces[1], pieces[2]};

    const std::vector<std::string> cmd = build_cmd(fields);

    const bool with_icon = !fields.icon_file.empty();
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
