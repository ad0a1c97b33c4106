// The exception for a Win32 call that failed: its what() is the system's description of the
// error code (packaging/system_error.h), in the user's language.
#pragma once

#include <stdexcept>
#include <windows.h>

namespace exe_packer::win32 {

class system_failure : public std::runtime_error {
public:
    explicit system_failure(DWORD code);
};

} // namespace exe_packer::win32
