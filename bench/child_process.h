// The benchmark's own way of running a program: posix_spawn and waitpid, nothing in between.
#pragma once

#include <string>
#include <vector>

namespace exe_packer::bench {

enum class output_to { inherited, null_device };

// Runs program (a path, or a bare name looked up on PATH) with the arguments and waits for it.
// Returns the raw wait status; throws std::system_error when it cannot be started.
int spawn_and_wait(const std::vector<std::string>& cmd, output_to output);

// Runs cmd with both output streams on pipes, drained together with poll() until both close:
// standard output is dropped, standard error kept (its size returned through kept_bytes).
int spawn_and_drain(const std::vector<std::string>& cmd, std::size_t& kept_bytes);

} // namespace exe_packer::bench
