// One run of the packaging tool as a child process, waited for in a local event loop so that
// the window keeps painting.
#pragma once

#include "packaging/packing_host.h"

#include <string>
#include <vector>

namespace exe_packer::qt {

// cmd[0] is looked up on the search path; the rest are handed over as they are, without a
// shell. Standard input is the program's own, standard output is read and dropped as it
// arrives, standard error is kept. Returns once the child has exited; throws an exception
// carrying the platform's description when it cannot be started.
run_result run_child(const std::vector<std::string>& cmd);

} // namespace exe_packer::qt
