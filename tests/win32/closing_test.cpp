// Closing the window during a run ends the tool and everything it started, then the program,
// with no box and no question; killing the program ends them too. Driven on the real
// exe-packer.exe, started as a process, with the stand-in tool starting a helper of its own.
#include "program_process.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"
#include "window/main_window.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

// The stand-in tool and the helper process it started. Whichever of them a failed test leaves
// behind is ended, so that it cannot hold up the rest of the run.
struct tool_processes {
    tool_processes(unique_handle tool_process, unique_handle helper_process)
        : tool(std::move(tool_process)), helper(std::move(helper_process)) {}
    tool_processes(const tool_processes&) = delete;
    tool_processes& operator=(const tool_processes&) = delete;
    tool_processes(tool_processes&&) = default;
    tool_processes& operator=(tool_processes&&) = delete;
    ~tool_processes() {
        for (const unique_handle* process : {&tool, &helper}) {
            if (*process && WaitForSingleObject(process->get(), 0) == WAIT_TIMEOUT) {
                TerminateProcess(process->get(), 1);
            }
        }
    }

    unique_handle tool;
    unique_handle helper;
};

bool ends_in_time(const unique_handle& process) {
    return WaitForSingleObject(process.get(), most_wait_ms) == WAIT_OBJECT_0;
}

void press_keys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const bool up : {false, true}) {
        for (const WORD key : keys) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            inputs.push_back(input);
        }
    }
    // Let go in the reverse order: the key, then Alt.
    std::reverse(inputs.begin() + static_cast<std::ptrdiff_t>(keys.size()), inputs.end());
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The middle of root's close button, as root itself tells where that lies.
std::optional<POINT> close_button_of(HWND root) {
    RECT bounds{};
    GetWindowRect(root, &bounds);
    RECT button{bounds.right, bounds.bottom, bounds.left, bounds.top};
    for (LONG y = bounds.top; y < bounds.top + 64 && y < bounds.bottom; ++y) {
        for (LONG x = bounds.right - 1; x > bounds.right - 128 && x > bounds.left; --x) {
            DWORD_PTR hit = HTNOWHERE;
            SendMessageTimeoutW(root, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_BLOCK, most_wait_ms,
                                &hit);
            if (hit == HTCLOSE) {
                button = {std::min(button.left, x), std::min(button.top, y),
                          std::max(button.right, x), std::max(button.bottom, y)};
            }
        }
    }
    if (button.left > button.right) {
        return std::nullopt;
    }
    return POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
}

void click_at(POINT where) {
    SetCursorPos(where.x, where.y);
    std::array<INPUT, 2> inputs{};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

class closing : public ::testing::Test {
protected:
    closing() {
        tool_.put_first_on_search_path();
        stand_in::set(L"STAND_IN_GRANDCHILD", L"1");
        // Far longer than any test waits: the processes end only when they are ended.
        stand_in::set(L"STAND_IN_SLEEP_MS", L"600000");
        stand_in::set(L"STAND_IN_PID_FILE", pid_file_.wstring());
    }

    // Fills the program's fields, presses its start button and waits until the stand-in and its
    // helper both run; helper_refused, when given, is set where the helper could not start
    // (its pid 0), and the run goes on without it.
    std::optional<tool_processes> start_run(const program_process& program,
                                            bool* helper_refused = nullptr) {
        SendMessageW(program.control(path_field_id(0)), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(L"app.py"));
        SendMessageW(program.control(path_field_id(1)), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(L""));
        SendMessageW(program.control(path_field_id(2)), WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(L"dist"));
        SetForegroundWindow(program.root());
        PostMessageW(program.control(start_packing_id), BM_CLICK, 0, 0);
        if (!wait_for_file(pid_file_)) {
            ADD_FAILURE() << "the stand-in did not say it runs";
            return std::nullopt;
        }
        // The file is renamed into place whole; the rename may still hold it for a moment, and
        // then it cannot be opened yet.
        unsigned long tool_id = 0;
        unsigned long helper_id = 0;
        if (!wait_on(
                [&] { return static_cast<bool>(std::ifstream(pid_file_) >> tool_id >> helper_id); },
                "the stand-in's pid file to open")) {
            return std::nullopt;
        }
        constexpr DWORD access = SYNCHRONIZE | PROCESS_TERMINATE;
        if (helper_refused != nullptr) {
            *helper_refused = helper_id == 0;
        }
        tool_processes running(
            unique_handle(OpenProcess(access, FALSE, tool_id)),
            unique_handle(helper_id == 0 ? nullptr : OpenProcess(access, FALSE, helper_id)));
        if (!running.tool || (!running.helper && !(helper_refused != nullptr && helper_id == 0))) {
            ADD_FAILURE() << "cannot open the stand-in's processes " << tool_id << " and "
                          << helper_id;
            return std::nullopt;
        }
        return running;
    }

    stand_in tool_;
    std::filesystem::path pid_file_ = tool_.scratch() / L"pids.txt";
};

TEST_F(closing, the_window_during_a_run_ends_the_tool_and_the_program_without_a_box) {
    struct way {
        const char* name;
        std::function<void(HWND root)> close;
    };
    const std::vector<way> ways{
        {"WM_CLOSE, as Task Manager's End task sends it",
         [](HWND root) { PostMessageW(root, WM_CLOSE, 0, 0); }},
        {"SC_CLOSE, as the taskbar sends it",
         [](HWND root) { PostMessageW(root, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4",
         [](HWND root) {
             ASSERT_EQ(GetForegroundWindow(), root);
             press_keys({VK_MENU, VK_F4});
         }},
        {"the close button",
         [](HWND root) {
             const auto button = close_button_of(root);
             ASSERT_TRUE(button.has_value()) << "no close button found on the caption";
             click_at(*button);
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        std::filesystem::remove(pid_file_);
        const program_process program;
        const auto running = start_run(program);
        ASSERT_TRUE(running.has_value());
        ASSERT_FALSE(IsWindowEnabled(program.root())) << "the run should be going on";

        w.close(program.root());

        // A box would wait for someone to close it: a program that ends showed none.
        EXPECT_EQ(program.wait_for_exit(), std::optional<DWORD>(0)) << "the program did not end";
        EXPECT_TRUE(ends_in_time(running->tool)) << "the tool still runs";
        EXPECT_TRUE(ends_in_time(running->helper)) << "what the tool started still runs";
    }
}

// The job allows no breakaway: a helper that the tool starts with CREATE_BREAKAWAY_FROM_JOB is
// refused (as Windows does), or, where the system starts it anyway, it is still in the job and
// ends with the rest.
TEST_F(closing, the_window_during_a_run_ends_a_helper_that_asked_to_leave_the_job) {
    stand_in::set(L"STAND_IN_GRANDCHILD", L"leaves");
    const program_process program;
    bool refused = false;
    const auto running = start_run(program, &refused);
    ASSERT_TRUE(running.has_value());
    std::printf("note: the job %s the helper's breakaway\n",
                refused ? "refused" : "did not refuse");

    PostMessageW(program.root(), WM_CLOSE, 0, 0);

    EXPECT_EQ(program.wait_for_exit(), std::optional<DWORD>(0)) << "the program did not end";
    EXPECT_TRUE(ends_in_time(running->tool)) << "the tool still runs";
    if (!refused) {
        EXPECT_TRUE(ends_in_time(running->helper)) << "the helper left the job and still runs";
    }
}

// A request to close that comes while the result box is open waits for the box: the window
// closes, and the program ends, once the box has been dismissed.
TEST_F(closing, the_window_with_its_result_box_open_ends_the_program_once_the_box_is_closed) {
    stand_in::clear_settings(); // a run that ends at once, with success
    const program_process program;
    SendMessageW(program.control(path_field_id(0)), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"app.py"));
    SendMessageW(program.control(path_field_id(2)), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"dist"));
    PostMessageW(program.control(start_packing_id), BM_CLICK, 0, 0);
    // A box of another process: no event tells when it is up.
    const HWND box = wait_for_modal_over(program.root(), most_wait_ms);
    ASSERT_NE(box, nullptr) << "no result box";

    // Sent, so that it has been handled when the call returns; the box is still up then.
    DWORD_PTR ignored = 0;
    ASSERT_NE(
        SendMessageTimeoutW(program.root(), WM_CLOSE, 0, 0, SMTO_BLOCK, most_wait_ms, &ignored), 0);
    EXPECT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "the box went without being closed";
    EXPECT_EQ(WaitForSingleObject(program.handle(), 0), static_cast<DWORD>(WAIT_TIMEOUT));

    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(program.wait_for_exit(), std::optional<DWORD>(0));
}

TEST_F(closing, killing_the_program_during_a_run_ends_the_tool_and_what_it_started) {
    const program_process program;
    const auto running = start_run(program);
    ASSERT_TRUE(running.has_value());

    ASSERT_TRUE(TerminateProcess(program.handle(), 1));

    EXPECT_TRUE(program.wait_for_exit().has_value());
    EXPECT_TRUE(ends_in_time(running->tool)) << "the tool outlived the program";
    EXPECT_TRUE(ends_in_time(running->helper)) << "what the tool started outlived the program";
}

} // namespace
} // namespace exe_packer::win32::testing
