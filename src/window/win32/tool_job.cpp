/*
 * Holds processes in one job object, so that terminate, or the closing of the job's last handle,
 * even by a crash, ends them together.
 */
#include "tool_job.h"

#include "system_message.h"

namespace exe_packer::win32 {

tool_job::tool_job() : job_(CreateJobObjectW(nullptr, nullptr)) {
    if (!job_) {
        throw system_failure(GetLastError());
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof(limits))) {
        throw system_failure(GetLastError());
    }
}

// By default, what process starts from now on joins the job too; what it started before stays
// outside.
void tool_job::assign(HANDLE process) const {
    if (!AssignProcessToJobObject(job_.get(), process)) {
        throw system_failure(GetLastError());
    }
}

void tool_job::terminate() const {
    // The exit code the tool's processes end with; nobody reads it.
    TerminateJobObject(job_.get(), ERROR_OPERATION_ABORTED);
}

} // namespace exe_packer::win32
