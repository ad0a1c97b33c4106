#include "build_progress.h"

#include <algorithm>
#include <cstring>

namespace exe_packer {
namespace {

// Where the first line of bytes ends: its first LF or CR, npos when it has no end yet. Two
// scans that the library does many bytes at a time: every byte of the tool's report passes.
std::size_t line_end(std::string_view bytes) {
    const void* const lf = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t before_lf =
        lf == nullptr ? bytes.size()
                      : static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data());
    const void* const cr = std::memchr(bytes.data(), '\r', before_lf);
    if (cr != nullptr) {
        return static_cast<std::size_t>(static_cast<const char*>(cr) - bytes.data());
    }
    return lf == nullptr ? std::string_view::npos : before_lf;
}

} // namespace

void build_progress::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = line_end(bytes);
        if (end == std::string_view::npos) {
            keep(bytes);
            return;
        }
        if (open_.empty()) {
            take_line(bytes.substr(0, std::min(end, kept_bytes)));
        } else {
            keep(bytes.substr(0, end));
            take_line(open_);
            open_.clear();
        }
        bytes.remove_prefix(end + 1);
    }
}

double build_progress::fraction() const {
    return reached_ ? shares_->done_at.at(static_cast<std::size_t>(*reached_)) : 0.0;
}

void build_progress::take_line(std::string_view line) {
    const std::optional<milestone> announced = milestone_of_line(line, reached_);
    if (announced && (!reached_ || *announced > *reached_)) {
        reached_ = announced;
        ++version_;
    }
}

void build_progress::keep(std::string_view piece) {
    const std::size_t room = kept_bytes - open_.size();
    open_.append(piece.substr(0, std::min(room, piece.size())));
}

} // namespace exe_packer
