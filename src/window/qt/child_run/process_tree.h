// Everything the tool started, however it left the tool's process group: the tool is made a
// child subreaper before it runs, so that a process whose parent has ended (a helper started
// with setsid, Python's start_new_session=True, or a daemon's double fork) is handed to the
// tool rather than to init, and stays in its tree while the tool lives. Ending the tree stops
// every process in it, the tool first, until no process of it is left running that could start
// another, and then kills them all.
#pragma once

#include <sys/types.h>

namespace exe_packer::qt {

// For the tool's process, between fork and exec: async-signal-safe. Returns 0 or the errno of
// the failure. The setting lasts through exec.
[[nodiscard]] int adopt_descendants() noexcept;

// Stops, then kills, root and every process descended from it, as /proc shows them.
void end_process_tree(pid_t root) noexcept;

} // namespace exe_packer::qt
