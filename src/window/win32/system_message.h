// The system's own wording of a Win32 error code.
#pragma once

#include <stdexcept>
#include <string>
#include <windows.h>

namespace exe_packer::win32 {

// FormatMessageW's text for code, in UTF-8, without the trailing line break.
std::string describe_system_error(DWORD code);

// A failure whose what() is the system's description of a Win32 error code.
class system_failure : public std::runtime_error {
public:
    explicit system_failure(DWORD code);
    DWORD code() const { return code_; }

private:
    DWORD code_;
};

} // namespace exe_packer::win32
