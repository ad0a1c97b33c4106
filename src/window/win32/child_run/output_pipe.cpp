/*
 * Reads what a child writes through a named pipe, with at most one overlapped read outstanding.
 * start() reads until a read stays pending, on_event() collects that read and issues the next, and
 * take_rest() empties the pipe after the child has exited. Each piece goes through take() before
 * the buffer is used again. While pending_ is true the system may still write to buffer_ and
 * overlapped_, so neither may be reused or freed.
 */
#include "child_run/output_pipe.h"

#include "platform/system_failure.h"

#include <atomic>
#include <string>

namespace exe_packer::win32 {
namespace {

// Anonymous pipes cannot do overlapped reads, so the pipe needs a name: the process id tells
// running programs apart, the counter the pipes of one program.
std::wstring unique_pipe_name() {
    static std::atomic<unsigned> counter{0};
    return L"\\\\.\\pipe\\exe-packer." + std::to_wstring(GetCurrentProcessId()) + L"." +
           std::to_wstring(counter.fetch_add(1));
}

} // namespace

output_pipe::output_pipe(bytes arriving) : arriving_(arriving) {
    const std::wstring name = unique_pipe_name();
    // FILE_FLAG_FIRST_PIPE_INSTANCE makes creation fail if the name already exists, instead of
    // joining another pipe.
    our_end_.reset(CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
        static_cast<DWORD>(buffer_.size()), 0, nullptr));
    if (!our_end_) {
        throw system_failure(GetLastError());
    }
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    child_end_.reset(CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!child_end_) {
        throw system_failure(GetLastError());
    }
    // Manual reset: the event stays signalled until the next ReadFile resets it, so a wait that
    // wakes for another handle does not lose it.
    event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event_) {
        throw system_failure(GetLastError());
    }
    overlapped_.hEvent = event_.get();
}

output_pipe::~output_pipe() {
    if (pending_) {
        // The read must be over before its buffer and OVERLAPPED go away.
        CancelIoEx(our_end_.get(), &overlapped_);
        DWORD ignored = 0;
        GetOverlappedResult(our_end_.get(), &overlapped_, &ignored, TRUE);
    }
}

void output_pipe::start() {
    read_until_pending();
}

void output_pipe::on_event() {
    if (!pending_) {
        return;
    }
    DWORD size = 0;
    // FALSE asks without waiting. ERROR_IO_INCOMPLETE is an ordinary answer here, because a wake
    // may have come from the other pipe.
    if (!GetOverlappedResult(our_end_.get(), &overlapped_, &size, FALSE)) {
        const DWORD error = GetLastError();
        if (error == ERROR_IO_INCOMPLETE) {
            return;
        }
        pending_ = false;
        if (error == ERROR_BROKEN_PIPE) {
            at_end_ = true;
            return;
        }
        throw system_failure(error);
    }
    // Cleared before take(), so that the read counts as over even if the sink throws.
    pending_ = false;
    take(size);
    read_until_pending();
}

void output_pipe::take_rest() {
    while (pending_) {
        // A read that is pending while data waits in the pipe is about to take it; otherwise
        // nothing more is coming from the child, and the read is cancelled.
        DWORD waiting = 0;
        if (!PeekNamedPipe(our_end_.get(), nullptr, 0, nullptr, &waiting, nullptr) ||
            waiting == 0) {
            CancelIoEx(our_end_.get(), &overlapped_);
        }
        DWORD size = 0;
        // Waiting cannot hang: the read either has data to complete with or has been cancelled.
        // One that finished before the cancel reached it still succeeds, and its bytes are taken.
        const bool read = GetOverlappedResult(our_end_.get(), &overlapped_, &size, TRUE) != FALSE;
        pending_ = false;
        if (read) {
            take(size);
            read_until_pending();
            continue;
        }
        const DWORD error = GetLastError();
        // Both of these errors mean the end: pending_ is already false, so the loop stops.
        if (error != ERROR_OPERATION_ABORTED && error != ERROR_BROKEN_PIPE) {
            throw system_failure(error);
        }
    }
    at_end_ = true;
}

void output_pipe::read_until_pending() {
    while (!at_end_) {
        DWORD size = 0;
        if (ReadFile(our_end_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr,
                     &overlapped_)) {
            // Done at once; the event is set as well, which costs one empty turn of the wait.
            if (!GetOverlappedResult(our_end_.get(), &overlapped_, &size, FALSE)) {
                throw system_failure(GetLastError());
            }
            take(size);
            continue;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_IO_PENDING) {
            pending_ = true;
            return;
        }
        if (error == ERROR_BROKEN_PIPE) {
            at_end_ = true;
            return;
        }
        throw system_failure(error);
    }
}

void output_pipe::take(DWORD size) {
    if (arriving_ == bytes::kept) {
        received_.append(buffer_.data(), size);
    }
    // A zero-byte write by the child can complete a read with size 0, which is not passed on. The
    // view is good only during the call, as the next read overwrites buffer_.
    if (sink_ && size > 0) {
        sink_(std::string_view(buffer_.data(), size));
    }
}

} // namespace exe_packer::win32
