// Two hundred packing runs of every outcome in one life of the window: afterwards the program
// holds no more handles than before and hardly more memory.
#include "fault_fixture.h"

#include <array>
#include <cstdint>
#include <psapi.h>

namespace exe_packer::win32::testing {
namespace {

struct soak_case {
    bool tool_present;
    const wchar_t* crash;
    const wchar_t* exit_status;
    const wchar_t* title;
};

constexpr std::array<soak_case, 5> cases{{
    {true, L"", L"0", L"成功"},
    {true, L"", L"1", L"错误"},
    {true, L"segv", L"0", L"错误"},
    {true, L"kill", L"0", L"错误"},
    {false, L"", L"0", L"错误"},
}};

// Long enough for the one-off allocations of the first runs of each kind (Wine's included).
constexpr int warm_up_runs = 50;
constexpr int soak_runs = 200;
constexpr SIZE_T most_growth_bytes = SIZE_T{1024} * 1024;
// Wine opens a handle of its own now and then (seen: one, once, between two checkpoints, and
// none after it). A handle lost in every run, or in one run of a hundred, goes far past this.
constexpr DWORD most_stray_handles = 2;

// The handles this process holds, counted by asking after each possible value: Wine's
// GetProcessHandleCount answers 0. Handle values are multiples of 4.
DWORD open_handles() {
    constexpr std::uintptr_t highest_handle = 1 << 16;
    DWORD count = 0;
    for (std::uintptr_t value = 4; value < highest_handle; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
        }
    }
    return count;
}

// Private bytes: the memory this process has committed for itself. Wine's working set swings
// by about 1.2 MiB from one reading to the next with nothing else changing, so it is printed
// but not judged.
PROCESS_MEMORY_COUNTERS memory_counters() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters;
}

class soak : public fault_fixture {
protected:
    bool run_once(const soak_case& which) {
        tool_.put_first_on_search_path(
            {which.tool_present ? stand_in_directory() : tool_.directory(L"empty")});
        stand_in::set(L"STAND_IN_CRASH", which.crash);
        stand_in::set(L"STAND_IN_EXIT", which.exit_status);
        const auto titles = press_start_for_titles();
        return titles.size() == 1 && titles[0] == which.title;
    }
};

TEST_F(soak, many_runs_leave_no_trace) {
    tool_.write_to_standard_error("ERROR: a line of the report\r\n", 20);
    const field_texts typed{L"app.py", L"", L"dist"};
    fill_fields(typed);

    for (int run = 0; run < warm_up_runs; ++run) {
        ASSERT_TRUE(run_once(cases[run % cases.size()])) << "warm-up run " << run;
    }
    const DWORD handles_before = open_handles();
    const PROCESS_MEMORY_COUNTERS memory_before = memory_counters();

    for (int run = 0; run < soak_runs; ++run) {
        ASSERT_TRUE(run_once(cases[run % cases.size()]))
            << "run " << run << " showed the wrong box";
        if ((run + 1) % 50 == 0) {
            const PROCESS_MEMORY_COUNTERS memory = memory_counters();
            std::printf("after %d runs: handles %lu, private %zu KiB, working set %zu KiB\n",
                        run + 1, open_handles(), memory.PagefileUsage / 1024,
                        memory.WorkingSetSize / 1024);
        }
    }

    const DWORD handles_after = open_handles();
    const PROCESS_MEMORY_COUNTERS memory_after = memory_counters();
    std::printf("open handles %lu -> %lu, private %zu KiB -> %zu KiB\n", handles_before,
                handles_after, memory_before.PagefileUsage / 1024,
                memory_after.PagefileUsage / 1024);
    EXPECT_GT(handles_before, 0u) << "the handle count could not be read";
    EXPECT_LE(handles_after, handles_before + most_stray_handles);
    EXPECT_GT(memory_before.PagefileUsage, 0u) << "the private bytes could not be read";
    EXPECT_LT(memory_after.PagefileUsage, memory_before.PagefileUsage + most_growth_bytes);
    EXPECT_EQ(shown_fields(), typed);
}

} // namespace
} // namespace exe_packer::win32::testing
