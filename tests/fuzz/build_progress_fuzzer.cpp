// Whatever the tool writes, and wherever the pipe cuts it into reads, the step is 0 to 4 and the
// part done 0 to below 1, neither ever goes back, the version moves exactly when either does,
// and the state is the same as if it had all come in one read.
#include "fuzz_check.h"
#include "fuzz_input.h"
#include "packaging/build_progress.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// libFuzzer names the entry point.
extern "C" int LLVMFuzzerTestOneInput( // NOLINT(readability-identifier-naming)
    const std::uint8_t* data, std::size_t size) {
    // Each 0x01 byte ends a read; the first byte picks the platform's shares.
    const std::vector<std::string> reads =
        exe_packer::fuzzing::split(exe_packer::fuzzing::as_bytes(data, size), '\x01');
    const exe_packer::milestone_shares& shares = size > 0 && data[0] % 2 == 1
                                                     ? exe_packer::windows_tool_shares
                                                     : exe_packer::linux_tool_shares;
    exe_packer::build_progress progress(shares);
    std::string whole;
    int step = progress.step();
    double fraction = progress.fraction();
    std::uint64_t version = progress.version();
    for (const std::string& read : reads) {
        progress.append(read);
        whole += read;
        FUZZ_CHECK(progress.step() >= step && progress.step() <= 4);
        FUZZ_CHECK(progress.fraction() >= fraction && progress.fraction() < 1.0);
        const bool moved = progress.step() != step || progress.fraction() != fraction;
        FUZZ_CHECK(moved == (progress.version() != version));
        step = progress.step();
        fraction = progress.fraction();
        version = progress.version();
    }

    exe_packer::build_progress in_one_read(shares);
    in_one_read.append(whole);
    FUZZ_CHECK(in_one_read.step() == step);
    FUZZ_CHECK(in_one_read.fraction() == fraction);
    return 0;
}
