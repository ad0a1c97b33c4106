// Whatever the warnings file holds, and wherever a read of it ends, the reader hands over its
// lines as a reference split makes them (LF, CR LF and a lone CR each end one), only those
// that begin as asked, and finds the same modules as the reader of the whole text; the path on
// the tool's line naming the file has no line end and no blank at its end.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/missing_imports.h"
#include "packaging/warnings_file.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Each line of text, its line end taken off, looking back rather than ahead.
std::vector<std::string> reference_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' && at > 0 && text[at - 1] == '\r') {
            continue;
        }
        if (text[at] == '\r' || text[at] == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
        } else {
            line.push_back(text[at]);
            open = true;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

const std::filesystem::path& scratch_file() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("warnings_reader_fuzzer-" + std::to_string(::getpid()) + ".txt");
    return file;
}

} // namespace

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    const std::string_view input = exe_packer::fuzzing::as_bytes(data, size);
    // The first byte puts the rest near the end of the reader's first block, so that the ends
    // of its reads fall inside lines and between a CR and its LF.
    const std::size_t lead = size == 0 ? 0 : data[0] % 64;
    const std::string text =
        std::string(exe_packer::warnings_read_bytes - lead, 'x') + std::string(input);
    std::ofstream(scratch_file(), std::ios::binary | std::ios::trunc) << text;
    const std::string path = scratch_file().string();

    const std::vector<std::string> expected = reference_lines(text);
    std::vector<std::string> lines;
    FUZZ_CHECK(exe_packer::read_warnings_lines(
        path, {}, [&](std::string_view line) { lines.emplace_back(line); }));
    FUZZ_CHECK(lines == expected);

    std::vector<std::string> entries;
    FUZZ_CHECK(exe_packer::read_warnings_lines(
        path, exe_packer::missing_module_entry_start, [&](std::string_view line) {
            FUZZ_CHECK(line.starts_with(exe_packer::missing_module_entry_start));
            entries.emplace_back(line);
        }));
    std::vector<std::string> expected_entries;
    for (const std::string& line : expected) {
        if (line.starts_with(exe_packer::missing_module_entry_start)) {
            expected_entries.push_back(line);
        }
    }
    FUZZ_CHECK(entries == expected_entries);

    // The script: what follows the first " - imported by " of the input, to its first blank.
    std::string script = "/s.py";
    if (const std::size_t by = input.find(" - imported by "); by != std::string_view::npos) {
        const std::string_view rest = input.substr(by + 15);
        script = std::string(rest.substr(0, rest.find_first_of(" \r\n")));
    }
    for (const auto style : {exe_packer::path_style::posix, exe_packer::path_style::windows}) {
        FUZZ_CHECK(exe_packer::missing_top_level_imports_in_file(path, script, style) ==
                   exe_packer::missing_top_level_imports(text, script, style));
    }

    if (const auto named = exe_packer::warnings_file_path(input)) {
        FUZZ_CHECK(!named->empty());
        FUZZ_CHECK(named->find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(named->back() != ' ' && named->back() != '\t');
    }
    return 0;
}
