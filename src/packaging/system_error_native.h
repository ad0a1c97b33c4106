// The platform variant behind system_description: the system's text for a code, as UTF-8,
// before any insert is filled in. Defined in system_error_posix.cpp or system_error_windows.cpp.
#pragma once

#include "system_error.h"

#include <string>

namespace exe_packer {

std::string native_system_description(system_error_code code);

} // namespace exe_packer
