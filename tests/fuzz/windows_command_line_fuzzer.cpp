// The command line built for CreateProcess must split back, by the C runtime's rules, into
// exactly the vector it was built from. The input is the vector with NUL between the elements;
// the first element is the program name, which cannot hold a double quote.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/windows_command_line.h"
#include "windows_command_line_parser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

using exe_packer::build_windows_command_line;
using exe_packer::quote_windows_argument;
using exe_packer::quote_windows_program_name;
using exe_packer::testing::parse_windows_command_line;

namespace {

bool program_name_is_refused(const std::string& program) {
    try {
        static_cast<void>(quote_windows_program_name(program));
    } catch (const std::invalid_argument&) {
        return true;
    }
    return false;
}

} // namespace

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> cmd =
        exe_packer::fuzzing::split(exe_packer::fuzzing::as_bytes(data, size), '\0');

    std::string& program = cmd.front();
    const bool has_quote = program.find('"') != std::string::npos;
    FUZZ_CHECK(program_name_is_refused(program) == has_quote);
    std::erase(program, '"');

    const std::string line = build_windows_command_line(cmd);
    FUZZ_CHECK(parse_windows_command_line(line) == cmd);

    // Each argument alone is left as it is exactly when it needs no quotes, and the quoting
    // only ever adds characters.
    for (std::size_t index = 1; index < cmd.size(); ++index) {
        const std::string& argument = cmd[index];
        const std::string quoted = quote_windows_argument(argument);
        const bool plain =
            !argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos;
        FUZZ_CHECK((quoted == argument) == plain);
        FUZZ_CHECK(quoted.size() >= argument.size());
    }
    return 0;
}
