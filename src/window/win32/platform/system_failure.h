// The system's own wording of a Win32 error code.
#pragma once

#include "packaging/packing_host.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <windows.h>

namespace exe_packer::win32 {

// FormatMessageW's text for code, in UTF-8, without the trailing line break. Some texts name
// the file they are about as "%1" ("%1 is not a valid Win32 application."): first_insert, when
// given, takes its place.
std::string describe_system_error(DWORD code, std::string_view first_insert = {});

// A failure whose what() is the system's description of a Win32 error code.
class system_failure : public std::runtime_error {
public:
    explicit system_failure(DWORD code);
    [[nodiscard]] DWORD code() const { return code_; }

private:
    DWORD code_;
};

// The tool could not be started, in the system's words for code: the box names the tool.
// program: the file that was to be started, for a text that names it.
tool_start_failure start_failure(DWORD code, std::string_view program = {});

} // namespace exe_packer::win32
