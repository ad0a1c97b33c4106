// How far a build is, replayed from the real tool's logs on both platforms, line by line as the
// tool wrote them (tool_logs/, built in by cmake/embed_files.cmake).
#include "packaging/build_progress.h"
#include "tool_logs.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace exe_packer {
namespace {

struct log_case {
    std::string_view name;
    const milestone_shares* shares;
    bool built;    // the tool ended with its program built
    bool analysed; // the analysis was done afresh, not reused
};

const std::vector<log_case>& log_cases() {
    static const std::vector<log_case> cases{
        {"linux-tkinter-fresh.log", &linux_tool_shares, true, true},
        {"linux-tkinter-reused.log", &linux_tool_shares, true, false},
        {"linux-missing-import-edited.log", &linux_tool_shares, true, true},
        {"linux-missing-import-clean.log", &linux_tool_shares, true, true},
        {"linux-pyinstaller5-hello-fresh.log", &linux_tool_shares, true, true},
        {"linux-syntax-error.log", &linux_tool_shares, false, true},
        {"windows-tkinter-fresh-cp1252.log", &windows_tool_shares, true, true},
        {"windows-hello-edited-cp1252.log", &windows_tool_shares, true, true},
        {"windows-tkinter-reused-cp936.log", &windows_tool_shares, true, false},
        {"windows-tkinter-clean-cp936.log", &windows_tool_shares, true, true},
        {"windows-missing-import-fresh-cp936.log", &windows_tool_shares, true, true},
    };
    return cases;
}

std::string_view log_named(std::string_view name) {
    const auto* const found = std::find_if(tool_logs.begin(), tool_logs.end(),
                                           [&](const embedded_file& f) { return f.name == name; });
    if (found == tool_logs.end()) {
        ADD_FAILURE() << "no log " << name;
        return {};
    }
    return found->bytes;
}

// The log's lines, each with its line end, as the tool wrote them one at a time.
std::vector<std::string_view> lines_of(std::string_view log) {
    std::vector<std::string_view> lines;
    while (!log.empty()) {
        const std::size_t end = log.find('\n');
        const std::size_t size = end == std::string_view::npos ? log.size() : end + 1;
        lines.push_back(log.substr(0, size));
        log.remove_prefix(size);
    }
    return lines;
}

struct seen {
    int step;
    double fraction;
    bool operator==(const seen&) const = default;
};

std::vector<seen> replay(const std::vector<std::string_view>& lines,
                         const milestone_shares& shares) {
    build_progress progress(shares);
    std::vector<seen> after_each;
    for (const std::string_view line : lines) {
        progress.append(line);
        after_each.push_back({progress.step(), progress.fraction()});
    }
    return after_each;
}

bool has(std::string_view line, std::string_view part) {
    return line.find(part) != std::string_view::npos;
}

TEST(build_progress, follows_the_steps_of_real_builds_in_order) {
    for (const log_case& c : log_cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string_view> lines = lines_of(log_named(c.name));
        const std::vector<seen> after = replay(lines, *c.shares);
        ASSERT_FALSE(after.empty());
        bool begun = false;
        int last_step = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            begun = begun || has(lines[i], "INFO: checking Analysis");
            // No step before the tool's first step line; then steps one by one, never back.
            EXPECT_EQ(after[i].step == 0, !begun) << lines[i];
            EXPECT_TRUE(after[i].step == last_step || after[i].step == last_step + 1) << lines[i];
            last_step = after[i].step;
        }
        if (c.built) {
            // Step 4 is reached before the tool's last line.
            EXPECT_EQ(after[after.size() - 2].step, 4);
        } else {
            EXPECT_EQ(after.back().step, 1);
        }
    }
}

TEST(build_progress, has_a_fraction_that_rises_at_each_step_and_milestone_and_stays_below_1) {
    // Lines at which the part done moves, wherever a log has them.
    constexpr std::array moving{
        "INFO: checking Analysis",
        "INFO: Analyzing modules for base_library.zip",
        "INFO: Analyzing base_library.zip",
        "INFO: Caching module dependency graph",
        "INFO: Processing module hooks",
        "INFO: Looking for dynamic libraries",
        "INFO: Warnings written to",
        "INFO: checking PYZ",
        "INFO: checking PKG",
        "INFO: checking EXE",
        "INFO: Build complete!",
    };
    for (const log_case& c : log_cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string_view> lines = lines_of(log_named(c.name));
        const std::vector<seen> after = replay(lines, *c.shares);
        double before = 0.0;
        int moves = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_GE(after[i].fraction, before) << lines[i];
            EXPECT_LT(after[i].fraction, 1.0) << lines[i];
            const bool should_move = std::any_of(moving.begin(), moving.end(),
                                                 [&](auto part) { return has(lines[i], part); });
            if (should_move) {
                EXPECT_TRUE(after[i].fraction > before ||
                            (i > 0 && after[i - 1].step == 0 && after[i].fraction == 0.0))
                    << lines[i];
            }
            moves += after[i].fraction > before ? 1 : 0;
            before = after[i].fraction;
        }
        if (c.built) {
            EXPECT_GT(after.back().fraction, 0.99);
        }
        // A build with a fresh analysis moves it many times, in step 1 most, where it is long.
        if (c.built && c.analysed) {
            EXPECT_GE(moves, 10);
        }
    }
}

TEST(build_progress, reads_the_same_whatever_the_reads_cut) {
    for (const log_case& c : log_cases()) {
        SCOPED_TRACE(c.name);
        const std::string_view log = log_named(c.name);
        build_progress by_line(*c.shares);
        std::vector<seen> changes;
        for (const std::string_view line : lines_of(log)) {
            by_line.append(line);
            changes.push_back({by_line.step(), by_line.fraction()});
        }
        changes.erase(std::unique(changes.begin(), changes.end()), changes.end());

        build_progress whole(*c.shares);
        whole.append(log);
        EXPECT_EQ(whole.step(), by_line.step());
        EXPECT_EQ(whole.fraction(), by_line.fraction());
        EXPECT_EQ(whole.version(), by_line.version());

        // Byte by byte: the same states in the same order, each once.
        build_progress bytes(*c.shares);
        std::vector<seen> byte_changes{{0, 0.0}};
        std::uint64_t version = bytes.version();
        for (const char byte : log) {
            bytes.append(std::string_view(&byte, 1));
            if (bytes.version() != version) {
                version = bytes.version();
                byte_changes.push_back({bytes.step(), bytes.fraction()});
            }
        }
        if (changes.front() != seen{0, 0.0}) {
            changes.insert(changes.begin(), {0, 0.0});
        }
        EXPECT_EQ(byte_changes, changes);
    }
}

TEST(build_progress, starts_again_from_step_1_on_the_second_run) {
    // The program's second run: the reused analysis, then the one with --clean.
    build_progress first(windows_tool_shares);
    first.append(log_named("windows-tkinter-reused-cp936.log"));
    EXPECT_EQ(first.step(), 4);

    build_progress second(windows_tool_shares);
    EXPECT_EQ(second.step(), 0);
    EXPECT_EQ(second.fraction(), 0.0);
    const std::vector<std::string_view> lines =
        lines_of(log_named("windows-tkinter-clean-cp936.log"));
    int first_step = 0;
    for (const std::string_view line : lines) {
        second.append(line);
        if (first_step == 0) {
            first_step = second.step();
        }
    }
    EXPECT_EQ(first_step, 1);
    EXPECT_EQ(second.step(), 4);
}

TEST(build_progress, shows_no_step_for_a_tool_that_announces_none) {
    build_progress progress;
    progress.append("usage: pyinstaller [-h] [-v] [-D | -F]\r\n");
    progress.append("pyinstaller: error: unrecognized arguments: --nonsense\n");
    progress.append("checking Analysis\n"); // not in the tool's own form
    progress.append("6318 WARNING: checking PYZ\n");
    progress.append("6318 INFO: checking PKG"); // not yet ended
    EXPECT_EQ(progress.step(), 0);
    EXPECT_EQ(progress.fraction(), 0.0);
    EXPECT_EQ(progress.version(), 0U);
    progress.append("\n");
    EXPECT_EQ(progress.step(), 3);
}

TEST(build_progress, looks_only_at_the_start_of_a_long_line) {
    build_progress progress(linux_tool_shares);
    // A line far longer than is kept, over several reads, then a step line.
    progress.append("100 INFO: Module search paths: ");
    progress.append(std::string(3 * build_progress::kept_bytes, 'x'));
    progress.append(" 200 INFO: checking PYZ\n300 INFO: checking Analysis\r");
    EXPECT_EQ(progress.step(), 1);
    // A lone CR ends a line as LF does.
    progress.append("400 INFO: checking PYZ\r500 INFO: checking PKG\r\n");
    EXPECT_EQ(progress.step(), 3);
    EXPECT_EQ(progress.fraction(), linux_tool_shares.done_at[static_cast<int>(milestone::pkg)]);
}

} // namespace
} // namespace exe_packer
