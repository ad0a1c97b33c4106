// One line of the benchmark table, in Markdown: what was measured, ours beside the reference,
// their ratio, and the goal when there is one.
#pragma once

#include <cstdio>
#include <string>

namespace exe_packer::bench {

inline void report_row(const std::string& figure, const std::string& what, double ours,
                       double reference, const std::string& unit, double goal_ratio = 0) {
    const double ratio = reference > 0 ? ours / reference : 0;
    std::string verdict = "-";
    char goal[32] = "-";
    if (goal_ratio > 0) {
        std::snprintf(goal, sizeof goal, "<= %.2fx", goal_ratio);
        verdict = ratio <= goal_ratio ? "met" : "MISSED";
    }
    std::printf("| %s | %s | %.2f %s | %.2f %s | %.2fx | %s | %s |\n", figure.c_str(), what.c_str(),
                ours, unit.c_str(), reference, unit.c_str(), ratio, goal, verdict.c_str());
    std::fflush(stdout);
}

// A figure with no reference beside it, or a limit in absolute terms.
inline void report_value(const std::string& figure, const std::string& what, double value,
                         const std::string& unit, const std::string& note) {
    std::printf("| %s | %s | %.2f %s | - | - | %s | - |\n", figure.c_str(), what.c_str(), value,
                unit.c_str(), note.c_str());
    std::fflush(stdout);
}

} // namespace exe_packer::bench
