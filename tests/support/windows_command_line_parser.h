// How the Microsoft C runtime (and so Python) splits a command line into argv, written from
// its documented rules, to check the quoting in the core against.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exe_packer::testing {

std::vector<std::string> parse_windows_command_line(std::string_view line);

} // namespace exe_packer::testing
