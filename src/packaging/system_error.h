// The system's own description of an error code, in the user's language and in UTF-8, for the
// boxes that report a failure. One header; the build picks its platform's variant beside it
// (system_error_posix.cpp: errno values; system_error_windows.cpp: Win32 error codes).
#pragma once

#include "packing_host.h"

#include <string>
#include <string_view>

namespace exe_packer {

// POSIX: the C library's text (strerror) in the current locale, converted from the locale's
// encoding. Windows: FormatMessageW's text in the user's language, without its line break.
// Some Windows texts name the file they are about as "%1" ("%1 is not a valid Win32
// application."): first_insert, when given, takes its place. When the system has no words for
// a code, the text says which code it was.
std::string system_description(system_error_code code, std::string_view first_insert = {});

// The tool could not be started, in the system's words for code; the box puts the tool's name
// before them. program: the file that was to be started, for a text that names it.
tool_start_failure start_failure(system_error_code code, std::string_view program = {},
                                 start_failure_cause cause = start_failure_cause::other);

} // namespace exe_packer
