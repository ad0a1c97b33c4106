// Starting x_peer, the X client of tests/support that drags files onto a window as another
// X program would, and naming files as it must name them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace exe_packer::win32::testing {

// x_peer as built with the tests; empty when it was not built (no Xlib).
const std::string& x_peer_program();

// The Unix name Wine gives a Windows path, as another X client must name the file; empty when
// not under Wine.
std::string unix_name(const std::filesystem::path& path);

// A file: URI of that Unix name.
std::string file_uri(const std::filesystem::path& path);

// Starts x_peer with arguments; Wine runs a Unix program on its own, without a handle to wait
// on, so its caller waits for the file x_peer writes.
bool start_x_peer(const std::vector<std::string>& arguments);

} // namespace exe_packer::win32::testing
