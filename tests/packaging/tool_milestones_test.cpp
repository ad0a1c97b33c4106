// What the tool's lines announce, as PyInstaller 5 and 6 write them.
#include "packaging/tool_milestones.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <vector>

namespace exe_packer {
namespace {

using m = milestone;

// One call of milestone_of_line and its expected answer. The same words can mean different things
// at different points of a run, so a row needs the state before the line as well as the line.
struct line_case {
    // Views a string literal, which outlives the table; a row built from a temporary string would
    // dangle.
    std::string_view line;
    // Empty when no milestone has been reached yet, as at the very first line of a run.
    std::optional<milestone> reached; // before the line
    // Empty when the line announces nothing, whether its words don't match or they come at the
    // wrong point.
    std::optional<milestone> announced;
};

// The answer is not limited to milestones still ahead: "running Analysis" after graph_cached gives
// analysis again, so a caller that must not move backwards has to compare for itself.
TEST(milestone_of_line, knows_the_steps_and_milestones_of_both_versions) {
    // A line counts only with a number, then " INFO: " with its space, then known words: "4711
    // INFO:checking PYZ" and the WARNING form give nothing. One row holds a path in GBK bytes, so
    // matching must not depend on valid UTF-8. Hook lines depend on the state: after
    // standard_library one gives library_hook_1, after library_hook_3 library_hook_4, and after
    // library_hook_4 or script nothing.
    const std::vector<line_case> cases{
        {"187 INFO: checking Analysis", std::nullopt, m::analysis},
        {"187 INFO: Building Analysis because Analysis-00.toc is non existent", std::nullopt,
         m::analysis},
        {"203 INFO: Running Analysis Analysis-00.toc", std::nullopt, m::analysis},
        {"5329 INFO: running Analysis Analysis-00.toc", m::graph_cached, m::analysis},
        {"212 INFO: Analyzing modules for base_library.zip ...", m::analysis, m::standard_library},
        {"367 INFO: Analyzing base_library.zip ...", m::analysis, m::standard_library},
        {"3894 INFO: Caching module dependency graph...", m::library_hook_4, m::graph_cached},
        {"3931 INFO: Analyzing /tmp/app/tk_app.py", m::graph_cached, m::script},
        {"20982 INFO: Analyzing Z:\\tmp\\\xB4\xF2\xB0\xFC\\app.py", m::graph_cached, m::script},
        {"4167 INFO: Processing module hooks (post-graph stage)...", m::script, m::hooks},
        {"5490 INFO: Processing module hooks...", m::script, m::hooks},
        {"4222 INFO: Looking for dynamic libraries", m::hooks, m::libraries},
        {"4681 INFO: Warnings written to /tmp/app/build/app/warn-app.txt", m::libraries,
         m::warnings},
        {"4711 INFO: checking PYZ", m::warnings, m::pyz},
        {"4711 INFO: Building PYZ (ZlibArchive) /tmp/app/build/app/PYZ-00.pyz", m::warnings,
         m::pyz},
        {"4867 INFO: checking PKG", m::pyz, m::pkg},
        {"5729 INFO: Building PKG (CArchive) app.pkg", m::pyz, m::pkg},
        {"9168 INFO: checking EXE", m::pkg, m::exe},
        {"16049 INFO: Building EXE from EXE-00.toc", m::pkg, m::exe},
        {"9233 INFO: Build complete! The results are available in: /tmp/app/dist", m::exe,
         m::complete},
        // The module hooks while the standard library is analysed count up to the fourth.
        {"992 INFO: Processing standard module hook 'hook-heapq.py' from '/h'", m::standard_library,
         m::library_hook_1},
        {"1440 INFO: Loading module hook 'hook-heapq.py' from '/h'...", m::library_hook_1,
         m::library_hook_2},
        {"2400 INFO: Processing standard module hook 'hook-math.py' from '/h'", m::library_hook_3,
         m::library_hook_4},
        {"2401 INFO: Processing standard module hook 'hook-x.py' from '/h'", m::library_hook_4,
         std::nullopt},
        {"4160 INFO: Processing standard module hook 'hook-_tkinter.py' from '/h'", m::script,
         std::nullopt},
        {"100 INFO: Processing standard module hook 'hook-x.py' from '/h'", std::nullopt,
         std::nullopt},
        // Lines that look alike but announce nothing.
        {"5491 INFO: checking Tree", m::hooks, std::nullopt},
        {"5491 INFO: Building Tree Tree-00.toc", m::hooks, std::nullopt},
        {"5729 INFO: Building because toc changed", m::pyz, std::nullopt},
        {"4193 INFO: Analyzing run-time hooks ...", m::hooks, std::nullopt},
        {"4194 INFO: Analyzing hidden import 'x'", m::hooks, std::nullopt},
        {"204 INFO: Caching module graph hooks...", m::analysis, std::nullopt},
        {"22578 WARNING: checking PYZ", m::warnings, std::nullopt},
        {"INFO: checking PYZ", m::warnings, std::nullopt},
        {"checking PYZ", m::warnings, std::nullopt},
        {"4711 INFO:checking PYZ", m::warnings, std::nullopt},
        {"4711 INFO: ", m::warnings, std::nullopt},
        {"4711", m::warnings, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const line_case& c : cases) {
        // Compares optionals, so an empty expectation fails if any milestone comes back.
        EXPECT_EQ(milestone_of_line(c.line, c.reached), c.announced) << c.line;
    }
}

// The steps run from 1 to 4, the numbers step_text words for the status line.
TEST(step_of, puts_each_milestone_in_its_step) {
    // The rows sit at the edges of the steps: warnings still belongs to 1 and pyz opens 2. The end
    // of the build stays in 4, as there is no fifth step.
    const std::vector<std::pair<milestone, int>> cases{
        {m::analysis, 1}, {m::library_hook_4, 1}, {m::warnings, 1}, {m::pyz, 2}, {m::pkg, 3},
        {m::exe, 4},      {m::complete, 4},
    };
    for (const auto& [reached, step] : cases) {
        EXPECT_EQ(step_of(reached), step) << static_cast<int>(reached);
    }
}

// Strictly rising shares mean that each new milestone moves the progress forward; the last stays
// under 1, so reaching it does not yet read as finished.
TEST(milestone_shares, rise_from_0_and_stay_below_1) {
    for (const milestone_shares* shares : {&linux_tool_shares, &windows_tool_shares}) {
        EXPECT_EQ(shares->done_at.front(), 0.0);
        // Starts at 1 because each share is compared with the one before it. at() throws if a
        // table is shorter than milestone_count, which fails the test instead of reading past the
        // end.
        for (std::size_t i = 1; i < milestone_count; ++i) {
            EXPECT_GT(shares->done_at.at(i), shares->done_at.at(i - 1)) << i;
        }
        EXPECT_LT(shares->done_at.back(), 1.0);
    }
#ifdef _WIN32
    // Compares addresses, so the function must return the table itself; a copy with equal numbers
    // would fail.
    EXPECT_EQ(&native_tool_shares(), &windows_tool_shares);
#else
    // Every system other than Windows is expected to use the Linux table.
    EXPECT_EQ(&native_tool_shares(), &linux_tool_shares);
#endif
}

} // namespace
} // namespace exe_packer
