// What the Windows tests of the core's platform variants change for a while and put back: an
// environment variable, a scratch directory.
#pragma once

#include "scoped_variable.h"
#include "scratch_directory.h"

#include <filesystem>
#include <optional>
#include <string>
#include <windows.h>

namespace exe_packer::core_testing {

using exe_packer::testing::scoped_variable;
using exe_packer::testing::scratch_directory;
using exe_packer::testing::variable;

} // namespace exe_packer::core_testing
