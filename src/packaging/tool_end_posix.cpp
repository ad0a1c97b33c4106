// POSIX: the tool was ended by a signal, named as the C library names it (sigabbrev_np).
#include "tool_end.h"

#include <cstring>

namespace exe_packer {

std::string abnormal_end_line(int exit_status) {
    const char* abbreviation = ::sigabbrev_np(exit_status);
    return signal_end_line(
        exit_status, abbreviation == nullptr ? std::string() : std::string("SIG") + abbreviation);
}

} // namespace exe_packer
