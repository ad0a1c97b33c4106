/*
 * Looks the description up at construction, so what() returns stored text.
 */
#include "platform/system_failure.h"

#include "packaging/system_error.h"

namespace exe_packer::win32 {

system_failure::system_failure(DWORD code) : std::runtime_error(system_description(code)) {}

} // namespace exe_packer::win32
