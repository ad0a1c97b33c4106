// Two hundred packing runs of every outcome in one life of the window: afterwards the program
// holds no more handles than before and hardly more memory.
#include "fault_fixture.h"
#include "packaging/texts.h"
#include "wide_text.h"

#include <array>
#include <cstdint>
#include <psapi.h>

namespace exe_packer::win32::testing {
namespace {

struct soak_case {
    bool tool_present;
    const wchar_t* crash;
    const wchar_t* exit_status;
    std::string_view title;
};

// The two crash cases ask for exit status 0, so their error title cannot come from the status.
constexpr std::array<soak_case, 5> cases{{
    {true, L"", L"0", text::success_title},
    {true, L"", L"1", text::error_title},
    {true, L"segv", L"0", text::error_title},
    {true, L"kill", L"0", text::error_title},
    {false, L"", L"0", text::error_title},
}};

// A multiple of the five cases: each runs 4 times here and 40 times in the soak.
constexpr int warm_up_runs = 20;
constexpr int soak_runs = 200;
// Over 200 runs this allows about 5 KiB a run.
constexpr SIZE_T most_growth_bytes = 1024 * 1024;

// The handles this process holds, counted by asking after each possible value: Wine's
// GetProcessHandleCount answers 0. Handle values are multiples of 4.
DWORD open_handles() {
    constexpr std::uintptr_t highest_handle = 1 << 16;
    DWORD count = 0;
    for (std::uintptr_t value = 4; value < highest_handle; value += 4) {
        DWORD flags = 0;
        // The call fails for a value that is no open handle, so success alone counts and the flags
        // go unused.
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++count;
        }
    }
    return count;
}

SIZE_T working_set_bytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
}

class soak : public fault_fixture {
protected:
    bool run_once(const soak_case& which) {
        const std::wstring tool_dir =
            which.tool_present ? stand_in_directory().wstring() : dir(L"empty").wstring();
        SetEnvironmentVariableW(L"PATH", (tool_dir + L";" + system_path_).c_str());
        SetEnvironmentVariableW(L"STAND_IN_CRASH", which.crash);
        SetEnvironmentVariableW(L"STAND_IN_EXIT", which.exit_status);
        const auto titles = press_start_for_titles();
        return titles.size() == 1 && titles[0] == to_utf16(which.title);
    }

    std::wstring system_path_ = variable(L"PATH").value_or(L"");
};

TEST_F(soak, many_runs_leave_no_trace) {
    stand_in_stderr("ERROR: a line of the report\r\n", 20);
    const field_texts typed{L"app.py", L"", L"dist"};
    fill(typed);

    for (int run = 0; run < warm_up_runs; ++run) {
        ASSERT_TRUE(run_once(cases[run % cases.size()])) << "warm-up run " << run;
    }
    const DWORD handles_before = open_handles();
    const SIZE_T memory_before = working_set_bytes();

    for (int run = 0; run < soak_runs; ++run) {
        ASSERT_TRUE(run_once(cases[run % cases.size()]))
            << "run " << run << " showed the wrong box";
    }

    const DWORD handles_after = open_handles();
    const SIZE_T memory_after = working_set_bytes();
    std::printf("open handles %lu -> %lu, working set %zu KiB -> %zu KiB\n", handles_before,
                handles_after, memory_before / 1024, memory_after / 1024);
    // With both counts at 0 the next comparison would pass without proving anything.
    EXPECT_GT(handles_before, 0u) << "the handle count could not be read";
    EXPECT_LE(handles_after, handles_before);
    EXPECT_LT(memory_after, memory_before + most_growth_bytes);
    // The fields were filled once, before the warm-up, so this covers all 220 runs.
    EXPECT_EQ(shown(), typed);
}

} // namespace
} // namespace exe_packer::win32::testing
