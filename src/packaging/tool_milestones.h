// What the packaging tool's own log lines say about how far a build is: the four steps every
// build passes through and the analysis's milestones, and how much of a build lies before each.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace exe_packer {

// In the order a build reaches them. library_hook_1 to _4: the first four module hooks the
// tool applies while it analyses the standard library, the long silent part of step 1.
enum class milestone : std::uint8_t {
    analysis,         // step 1 begins
    standard_library, // the modules for base_library.zip
    library_hook_1,
    library_hook_2,
    library_hook_3,
    library_hook_4,
    graph_cached, // the standard library's graph is done
    script,       // the user's script
    hooks,        // the hooks of the modules it imports
    libraries,    // the dynamic libraries they need
    warnings,     // the analysis is written down
    pyz,          // step 2 begins
    pkg,          // step 3 begins
    exe,          // step 4 begins
    complete,     // the tool is about to end
};
inline constexpr std::size_t milestone_count = 15;

// 1 to 4: the step a milestone belongs to.
int step_of(milestone reached);

// The milestone one line of the tool announces, its line end left out, given the one reached
// so far (nullopt before the first); nullopt for a line that announces none. A line may name
// a milestone already passed: the caller keeps the furthest.
std::optional<milestone> milestone_of_line(std::string_view line, std::optional<milestone> reached);

// For each milestone, the part of a build done when the tool announces it, from the start of
// step 1 (0) to the tool's end (1); rising, and below 1 at complete: the tool has yet to end.
struct milestone_shares {
    std::array<double, milestone_count> done_at;
};

// Measured with PyInstaller 6.22.3 on each platform (see the .cpp for how).
extern const milestone_shares linux_tool_shares;
extern const milestone_shares windows_tool_shares;

// The shares of the tool this build of the program runs.
const milestone_shares& native_tool_shares();

} // namespace exe_packer
