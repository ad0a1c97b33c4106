// What the user is told once a run has ended.
#pragma once

#include "packing_host.h"

#include <string>
#include <string_view>

namespace exe_packer {

struct box {
    box_kind kind;
    std::string title;
    std::string message;

    bool operator==(const box&) const = default;
};

// Success only when the tool exited by itself with status 0; its standard error is then dropped.
box judge_outcome(const run_result& result);

// The box for a failure to start the tool or to show its result.
box unexpected_error_box(std::string_view description);

} // namespace exe_packer
