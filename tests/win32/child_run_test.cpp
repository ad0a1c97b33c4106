// The child run as the host sees it, without a window: what it hands on while the tool runs,
// what stop() ends, and what the result holds. Driven on the stand-in tool.
#include "child_run/child_run.h"
#include "platform/unique_handle.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <string>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

// The loop a window waits for a run in, as the test scripts it: the run's handles and the
// thread's messages, until over holds. on_woken runs after each wake of the run; a message the
// test does not take goes where the main loop would send it.
struct scripted_loop {
    std::function<void()> on_woken = [] {};
    std::function<bool(const MSG&)> took_message = [](const MSG&) { return false; };

    void run_until(child_run& run, const std::function<bool()>& over) const {
        while (!over()) {
            const std::span<const HANDLE> handles = run.handles();
            const auto count = static_cast<DWORD>(handles.size());
            const DWORD woken = MsgWaitForMultipleObjectsEx(count, handles.data(), INFINITE,
                                                            QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            ASSERT_NE(woken, WAIT_FAILED);
            if (woken < WAIT_OBJECT_0 + count) {
                run.woken(woken - WAIT_OBJECT_0);
                on_woken();
                continue;
            }
            MSG message{};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (!took_message(message)) {
                    TranslateMessage(&message);
                    DispatchMessageW(&message);
                }
            }
        }
    }
};

class child_run_test : public ::testing::Test {
protected:
    child_run_test() { tool_.put_first_on_search_path(); }

    stand_in tool_;
};

// A tool that ends only when the test lets it: it can end only if each piece reached the waiter
// while the tool was still running.
TEST_F(child_run_test, hands_standard_error_on_while_the_tool_runs_and_keeps_all_of_it) {
    const std::string line = "第一步 INFO: Building PYZ\n";
    constexpr int lines = 20000; // several times what the pipe holds
    tool_.write_to_standard_error(line, lines);
    const std::filesystem::path release = tool_.scratch() / L"release";
    stand_in::set(L"STAND_IN_WAIT_FOR", release.wstring());
    stand_in::set(L"STAND_IN_EXIT", L"3");
    stand_in::set(L"STAND_IN_STDOUT_BYTES", L"1000000");

    std::string heard;
    std::optional<run_result> result;
    child_run run(
        {"pyinstaller", "app.py"}, [&heard](std::string_view bytes) { heard += bytes; },
        [&result](run_result ended) { result = std::move(ended); });
    bool released = false;
    scripted_loop loop;
    loop.on_woken = [&] {
        if (!released && heard.size() == line.size() * lines) {
            write_file(release, "");
            released = true;
        }
    };
    loop.run_until(run, [&result] { return result.has_value(); });
    ASSERT_TRUE(result);

    EXPECT_TRUE(released) << "the tool ended before all it wrote had been handed on";
    std::string written;
    for (int count = 0; count < lines; ++count) {
        written += line;
    }
    EXPECT_EQ(heard, written);
    EXPECT_EQ(result->standard_error, written);
    EXPECT_TRUE(result->exited_normally);
    EXPECT_EQ(result->exit_status, 3);
}

// The window ends a run from its loop, where its messages are handled: the run tells of no end
// then, and the tool and what it started are gone.
TEST_F(child_run_test, once_stopped_from_the_loop_ends_the_tool_and_tells_of_no_end) {
    tool_.write_to_standard_error("working\n");
    stand_in::set(L"STAND_IN_GRANDCHILD", L"1");
    // Far longer than any test waits: the processes end only when they are ended.
    stand_in::set(L"STAND_IN_SLEEP_MS", L"600000");
    const std::filesystem::path pid_file = tool_.scratch() / L"pids.txt";
    stand_in::set(L"STAND_IN_PID_FILE", pid_file.wstring());
    constexpr UINT stop_request = WM_APP + 1;

    unique_handle tool_process;
    unique_handle helper_process;
    // The tool writes its pid file whole before it writes to standard error.
    bool ended = false;
    child_run run(
        {"pyinstaller", "app.py"},
        [&](std::string_view) {
            if (tool_process) {
                return;
            }
            unsigned long tool_id = 0;
            unsigned long helper_id = 0;
            std::ifstream(pid_file) >> tool_id >> helper_id;
            tool_process.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, tool_id));
            helper_process.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, helper_id));
            PostThreadMessageW(GetCurrentThreadId(), stop_request, 0, 0);
        },
        [&ended](run_result) { ended = true; });
    int stop_requests = 0;
    scripted_loop loop;
    loop.took_message = [&](const MSG& message) {
        if (message.message != stop_request) {
            return false;
        }
        ++stop_requests;
        run.stop();
        return true;
    };
    loop.run_until(run, [&stop_requests] { return stop_requests > 0; });

    EXPECT_EQ(stop_requests, 1);
    EXPECT_FALSE(ended);
    ASSERT_TRUE(tool_process && helper_process) << "cannot open the stand-in's processes";
    const auto ms = static_cast<DWORD>(most_wait.count());
    EXPECT_EQ(WaitForSingleObject(tool_process.get(), ms), WAIT_OBJECT_0) << "the tool still runs";
    EXPECT_EQ(WaitForSingleObject(helper_process.get(), ms), WAIT_OBJECT_0)
        << "what the tool started still runs";
}

} // namespace
} // namespace exe_packer::win32::testing
