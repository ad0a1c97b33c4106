// Whatever the tool writes, and wherever the pipe cuts it into reads, the status line's text is
// valid UTF-8 with nothing that acts rather than shows (no control, no escape sequence, no
// bidirectional control), no longer than the line it keeps allows, the same as
// if it had come in one read, and its version moves whenever the text does.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/latest_line.h"
#include "shown_text_check.h"
#include "utf8_check.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// As the Qt front end's decoder does in a UTF-8 locale: the bytes handed back as they are, for
// the core to repair.
std::string pass_through(std::string_view bytes) {
    return std::string(bytes);
}

} // namespace

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    const exe_packer::system_decoder decode{pass_through};
    // Each 0x01 byte ends a read. Each read comes one to four times over, as the first byte
    // says, so that lines outgrow what is kept within the fuzzer's longest input.
    const std::vector<std::string> pieces =
        exe_packer::fuzzing::split(exe_packer::fuzzing::as_bytes(data, size), '\x01');
    const std::size_t repeat = size == 0 ? 1 : 1 + data[0] % 4;
    std::vector<std::string> reads;
    for (const std::string& piece : pieces) {
        std::string read;
        for (std::size_t copy = 0; copy < repeat; ++copy) {
            read += piece;
        }
        reads.push_back(std::move(read));
    }

    exe_packer::latest_line line;
    std::string whole;
    std::string text = line.text(decode);
    std::uint64_t version = line.version();
    for (const std::string& read : reads) {
        line.append(read);
        whole += read;
        const std::string now = line.text(decode);
        FUZZ_CHECK(exe_packer::fuzzing::is_valid_utf8(now));
        // One line, with nothing in it that acts rather than shows, no escape sequence either.
        FUZZ_CHECK(!exe_packer::fuzzing::has_acting_character(now));
        FUZZ_CHECK(now.find_first_of("\t\n") == std::string::npos);
        // At worst every kept byte became U+FFFD.
        FUZZ_CHECK(now.size() <= 3 * exe_packer::latest_line::kept_bytes);
        if (now != text) {
            FUZZ_CHECK(line.version() != version);
        }
        text = now;
        version = line.version();
    }

    exe_packer::latest_line in_one_read;
    in_one_read.append(whole);
    FUZZ_CHECK(in_one_read.text(decode) == text);
    return 0;
}
