#include "child_run/child_start.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace exe_packer::qt {

namespace {

constexpr int cannot_run = 127;

} // namespace

child_start::child_start(const std::string& program, const std::vector<std::string>& cmd) {
    arguments_.reserve(cmd.size());
    arguments_.push_back(program);
    arguments_.insert(arguments_.end(), cmd.begin() + 1, cmd.end());
    argv_.reserve(arguments_.size() + 1);
    for (std::string& argument : arguments_) {
        argv_.push_back(argument.data());
    }
    argv_.push_back(nullptr);

    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
    report_read_ = unique_fd(ends[0]);
    report_write_ = unique_fd(ends[1]);
}

void child_start::exec_in_child() const noexcept {
    // The environment is this program's own, as inherited.
    ::execv(argv_[0], argv_.data());
    fail_in_child(errno);
}

void child_start::fail_in_child(int error) const noexcept {
    const auto written = ::write(report_write_.get(), &error, sizeof error);
    static_cast<void>(written); // nobody to tell when even this fails
    ::_exit(cannot_run);
}

int child_start::failure() {
    // Only the child holds the write end now; it closes on exec or at the child's end.
    report_write_.reset();
    int error = 0;
    std::size_t got = 0;
    while (got < sizeof error) {
        const ssize_t read =
            ::read(report_read_.get(), reinterpret_cast<char*>(&error) + got, sizeof error - got);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    return got == sizeof error ? error : 0;
}

} // namespace exe_packer::qt
