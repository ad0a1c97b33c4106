#include "child_run/process_group.h"

#include "platform/system_failure.h"

namespace exe_packer::win32 {

// Null attributes make the handle non-inheritable, so no child gets a copy that would keep the job
// open.
process_group::process_group() : job_(CreateJobObjectW(nullptr, nullptr)) {
    if (!job_) {
        throw system_failure(GetLastError());
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    // Neither JOB_OBJECT_LIMIT_BREAKAWAY_OK nor JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK: a process
    // that asks to leave the job (CREATE_BREAKAWAY_FROM_JOB) is refused, so nothing leaves it.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof(limits))) {
        throw system_failure(GetLastError());
    }
}

void process_group::assign(HANDLE process) const {
    if (!AssignProcessToJobObject(job_.get(), process)) {
        throw system_failure(GetLastError());
    }
}

void process_group::terminate() const {
    // The exit code the tool's processes end with; nobody reads it.
    TerminateJobObject(job_.get(), ERROR_OPERATION_ABORTED);
}

} // namespace exe_packer::win32
