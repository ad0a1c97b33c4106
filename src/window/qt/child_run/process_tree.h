// Everything the tool started, however it left the tool's process group: the tool is made a
// child subreaper before it runs, so that a process whose parent has ended (a helper started
// with setsid, Python's start_new_session=True, or a daemon's double fork) is handed to the
// tool rather than to init, and stays in its tree while the tool lives. Ending the tree stops
// every process in it until none of it runs that could start another, and then kills them all.
//
// Both run where only async-signal-safe calls may be made: between fork and exec, and in the
// group's guardian (process_group.h).
#pragma once

#include <sys/types.h>

namespace exe_packer::qt {

// For the tool's process, between fork and exec. Returns 0 or the errno of the failure. The
// setting lasts through exec.
[[nodiscard]] int adopt_descendants() noexcept;

// Stops, then kills, every process of the process group and every process descended from one
// of them, as /proc shows them; spared (this process, when it is in the group) is left alone.
void end_process_tree(pid_t group, pid_t spared) noexcept;

} // namespace exe_packer::qt
