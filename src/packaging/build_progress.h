// How far one run of the tool is, followed as its standard error arrives: the step it is in and
// the part of the build done, from the tool's own lines (tool_milestones.h). Only the start of
// the line being written is kept.
#pragma once

#include "tool_milestones.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace exe_packer {

class build_progress {
public:
    // Of a line, as much as tells its milestone: its milliseconds, its level and the start of
    // its message. The rest of a longer line is never looked at.
    static constexpr std::size_t kept_bytes = 160;

    // One run of the tool: a second run (the one with --clean) is followed by a new one, and
    // starts again from step 1.
    explicit build_progress(const milestone_shares& shares = native_tool_shares())
        : shares_(&shares) {}

    // The next bytes read from the tool's standard error, in the order they came. A read may
    // end anywhere; LF, CR LF and a lone CR each end a line.
    void append(std::string_view bytes);

    // 0 before the tool has begun its first step, or for a tool that announces none; then 1
    // to 4, never going back.
    [[nodiscard]] int step() const { return reached_ ? step_of(*reached_) : 0; }

    // The part of the build done: 0 before the first step, then rising at each step and each
    // of the analysis's milestones, never going back, and below 1 until the tool has ended
    // (the front end knows that, not the log).
    [[nodiscard]] double fraction() const;

    // Changes whenever step() or fraction() did, so that a front end redraws only then.
    [[nodiscard]] std::uint64_t version() const { return version_; }

private:
    void take_line(std::string_view line);
    void keep(std::string_view piece);

    const milestone_shares* shares_;
    std::optional<milestone> reached_;
    std::string open_; // the start of the line not yet ended
    std::uint64_t version_ = 0;
};

} // namespace exe_packer
