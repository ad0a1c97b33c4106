// One pipe from a child's standard output or error to this program: the child's end is an
// inheritable write handle, ours an overlapped read handle with an event, so that a single
// thread can wait for it among other things.
#pragma once

#include "platform/unique_handle.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace exe_packer::win32 {

class output_pipe {
public:
    // What becomes of the bytes that arrive: kept to the end of the run (standard error), or
    // dropped as they arrive, so that memory stays flat however much comes (standard output).
    enum class bytes { kept, dropped };

    explicit output_pipe(bytes arriving);
    output_pipe(const output_pipe&) = delete;
    output_pipe& operator=(const output_pipe&) = delete;
    ~output_pipe();

    // The end the child writes to. Close it here once the child has its copy.
    [[nodiscard]] HANDLE child_end() const { return child_end_.get(); }
    void close_child_end() { child_end_.reset(); }

    // Each piece that arrives is also handed to sink, as it came, before the next read.
    void pass_on_to(std::function<void(std::string_view)> sink) { sink_ = std::move(sink); }

    // Starts reading; from then on, wait for event() and call on_event() once it may have been
    // signalled: it takes what a finished read brought, and does nothing while the read goes on.
    void start();
    [[nodiscard]] HANDLE event() const { return event_.get(); }
    void on_event();

    // Once the child has exited: takes what it left in the pipe and ends there, without waiting
    // for the pipe to close. Others may hold the write end open long after the child is gone:
    // under Wine, the console host made for a child without a console window keeps a copy for
    // about 50 ms.
    void take_rest();

    [[nodiscard]] bool at_end() const { return at_end_; }
    // Hands what was received over, without a copy.
    std::string take_received() { return std::move(received_); }

private:
    void read_until_pending();
    void take(DWORD size);

    bytes arriving_;
    std::function<void(std::string_view)> sink_;
    unique_file our_end_;
    unique_file child_end_;
    unique_handle event_;
    OVERLAPPED overlapped_{};
    bool pending_ = false;
    bool at_end_ = false;
    std::string received_;
    std::array<char, std::size_t{64} * 1024> buffer_{};
};

} // namespace exe_packer::win32
