// The child run as the host sees it, without a window: what the wait hands its waiter while the
// tool runs, what stop() ends, and what the result holds. Driven on the stand-in tool.
#include "child_run/child_run.h"
#include "platform/unique_handle.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

// A waiter that does what the test says at each wake and with each message it is handed; the
// messages the test does not look for go where the main loop would send them.
class scripted_waiter final : public run_waiter {
public:
    std::function<void()> on_woken = [] {};
    std::function<bool(const MSG&)> took_message = [](const MSG&) { return false; };

    [[nodiscard]] DWORD due_in_ms() override { return INFINITE; }
    void messages_arrived() override {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (!took_message(message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    void woken() override { on_woken(); }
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
    child_run run({"pyinstaller", "app.py"}, [&heard](std::string_view bytes) { heard += bytes; });
    bool released = false;
    scripted_waiter waiter;
    waiter.on_woken = [&] {
        if (!released && heard.size() == line.size() * lines) {
            write_file(release, "");
            released = true;
        }
    };
    const run_result result = run.wait(waiter);

    EXPECT_TRUE(released) << "the tool ended before all it wrote had been handed on";
    std::string written;
    for (int count = 0; count < lines; ++count) {
        written += line;
    }
    EXPECT_EQ(heard, written);
    EXPECT_EQ(result.standard_error, written);
    EXPECT_TRUE(result.exited_normally);
    EXPECT_EQ(result.exit_status, 3);
}

// The host ends a run from inside the wait, where the window's messages are handled: the wait
// returns then, with a run that did not end by itself, and the tool and what it started are gone.
TEST_F(child_run_test, hands_messages_to_the_waiter_and_returns_once_stopped_from_the_wait) {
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
    child_run run({"pyinstaller", "app.py"}, [&](std::string_view) {
        if (tool_process) {
            return;
        }
        unsigned long tool_id = 0;
        unsigned long helper_id = 0;
        std::ifstream(pid_file) >> tool_id >> helper_id;
        tool_process.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, tool_id));
        helper_process.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, helper_id));
        PostThreadMessageW(GetCurrentThreadId(), stop_request, 0, 0);
    });
    int stop_requests = 0;
    scripted_waiter waiter;
    waiter.took_message = [&](const MSG& message) {
        if (message.message != stop_request) {
            return false;
        }
        ++stop_requests;
        run.stop();
        return true;
    };
    const run_result result = run.wait(waiter);

    EXPECT_EQ(stop_requests, 1);
    EXPECT_FALSE(result.exited_normally);
    ASSERT_TRUE(tool_process && helper_process) << "cannot open the stand-in's processes";
    const auto ms = static_cast<DWORD>(most_wait.count());
    EXPECT_EQ(WaitForSingleObject(tool_process.get(), ms), WAIT_OBJECT_0) << "the tool still runs";
    EXPECT_EQ(WaitForSingleObject(helper_process.get(), ms), WAIT_OBJECT_0)
        << "what the tool started still runs";
}

} // namespace
} // namespace exe_packer::win32::testing
