// The job object the tool runs in: every process it starts belongs to the job too, and the
// system ends them all when the job's last handle closes, so that nothing the tool started
// outlives the program, even when the program itself is killed.
#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

namespace exe_packer::win32 {

class process_group {
public:
    // A job whose processes end when it is closed. Throws system_failure.
    process_group();

    // Puts a process (created suspended, so that it has started nothing yet) into the job.
    // Throws system_failure.
    void assign(HANDLE process) const;

    // Ends every process of the job at once.
    void terminate() const;

private:
    unique_handle job_;
};

} // namespace exe_packer::win32
