// A whole build as the window shows it: the stand-in replays a real log of the Windows tool at
// the tool's pace (ten times faster), and the test records every text the status line is given
// (WM_SETTEXT) and every call on the stand-in taskbar object. The stand-in holds before each
// line that begins a step, and at its end, until the test has seen the step before in the
// status line, so that no step can fall between two redraws however slow the machine is.
#include "platform/text_conversion.h"
#include "stand_in.h"
#include "taskbar_stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace exe_packer::win32::testing {
namespace {

const std::vector<std::wstring> all_steps{L"第 1/4 步 分析依赖", L"第 2/4 步 收集模块",
                                          L"第 3/4 步 打包文件", L"第 4/4 步 生成程序"};

// The step a status text shows after its clock, with its name if it has one; empty before the
// first step.
std::wstring step_in(const std::wstring& text) {
    const std::size_t start = text.find(L"  第 ");
    if (!text.starts_with(L"正在打包… ") || start == std::wstring::npos) {
        return {};
    }
    const std::size_t end = text.find(L"  ", start + 2);
    return text.substr(start + 2, end == std::wstring::npos ? end : end - start - 2);
}

// Every text the status line is given, in order, read from the helper thread as it comes.
class text_record {
public:
    void add(const wchar_t* text) {
        const std::lock_guard lock(mutex_);
        texts_.emplace_back(text);
    }
    [[nodiscard]] std::vector<std::wstring> texts() const {
        const std::lock_guard lock(mutex_);
        return texts_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::wstring> texts_;
};

LRESULT CALLBACK record_text(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                             DWORD_PTR record) {
    if (message == WM_SETTEXT && lparam != 0) {
        reinterpret_cast<text_record*>(record)->add(reinterpret_cast<const wchar_t*>(lparam));
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

// Each step in turn, with its name, none before the first and none going back; the line empty
// at the end.
void expect_steps_in_order(const std::vector<std::wstring>& texts) {
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), L"") << "the line must be empty at the end";
    std::vector<std::wstring> steps;
    for (std::size_t index = 0; index + 1 < texts.size(); ++index) {
        const std::wstring step = step_in(texts[index]);
        if (step.empty()) {
            EXPECT_TRUE(steps.empty()) << "the step went away: " << to_utf8(texts[index]);
        } else if (steps.empty() || steps.back() != step) {
            steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, all_steps);
}

// Indeterminate until the first step, then TBPF_NORMAL with values that only rise and stay
// below the total, at least one for each step; cleared at the end.
void expect_taskbar_progress(const std::vector<taskbar_call>& calls, HWND root) {
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), state_call(root, TBPF_INDETERMINATE));
    EXPECT_EQ(calls[1], state_call(root, TBPF_NORMAL));
    EXPECT_EQ(calls.back(), state_call(root, TBPF_NOPROGRESS));
    std::size_t values = 0;
    ULONGLONG last = 0;
    for (std::size_t index = 2; index + 1 < calls.size(); ++index) {
        const taskbar_call& call = calls[index];
        SCOPED_TRACE("call " + std::to_string(index));
        ASSERT_TRUE(call.value) << "the state changed during the run";
        EXPECT_EQ(call.window, root);
        EXPECT_EQ(call.total, taskbar_progress::full);
        EXPECT_LT(call.done, call.total);
        if (values > 0) {
            EXPECT_GT(call.done, last) << "the value went back or stood still";
        }
        last = call.done;
        ++values;
    }
    EXPECT_GE(values, all_steps.size());
}

// The stand-in replays the log, holding at each step's line until hold<n>.go appears; the tool
// ends right after its last step's line, so it also waits for hold4.go to end.
void replay(const char* log, const wchar_t* speed, const std::filesystem::path& hold) {
    stand_in::set(L"STAND_IN_REPLAY", native_path(std::string(EXE_PACKER_TOOL_LOGS "/") + log));
    stand_in::set(L"STAND_IN_REPLAY_SPEED", speed);
    stand_in::set(L"STAND_IN_REPLAY_HOLD", hold.wstring());
    stand_in::set(L"STAND_IN_REPLAY_HOLD_AT", L"INFO: checking ");
    stand_in::set(L"STAND_IN_WAIT_FOR",
                  hold.wstring() + std::to_wstring(all_steps.size()) + L".go");
}

// On the helper thread during the run: lets the first step through once the run shows, and
// each next (and then the end) once the one before is shown. Returns the taskbar's calls from
// before the first step.
std::vector<taskbar_call> release_each_step(const text_record& record,
                                            const recording_taskbar& taskbar,
                                            const std::function<void(std::size_t)>& release) {
    wait_on([&] { return !record.texts().empty(); }, "the status line to show");
    std::vector<taskbar_call> before_first_step = taskbar.calls();
    release(0);
    for (std::size_t step = 1; step <= all_steps.size(); ++step) {
        const bool shown = wait_on(
            [&] {
                const auto texts = record.texts();
                return !texts.empty() && step_in(texts.back()) == all_steps[step - 1];
            },
            "the status line to show " + to_utf8(all_steps[step - 1]));
        if (!shown) {
            // The test has failed: the rest goes through at once, and the run ends.
            for (std::size_t rest = step; rest <= all_steps.size(); ++rest) {
                release(rest);
            }
            break;
        }
        release(step);
    }
    return before_first_step;
}

TEST(replayed_build, shows_each_step_and_taskbar_progress_that_never_goes_back) {
    struct log_case {
        const char* log;
        const wchar_t* speed;
    };
    for (const log_case& c : {log_case{"windows-tkinter-fresh-cp1252.log", L"10"},
                              log_case{"windows-missing-import-fresh-cp936.log", L"8"}}) {
        SCOPED_TRACE(c.log);
        const stand_in tool;
        tool.put_first_on_search_path();
        const std::filesystem::path hold = tool.scratch() / L"hold";
        replay(c.log, c.speed, hold);
        const auto release = [&hold](std::size_t index) {
            write_file(hold.wstring() + std::to_wstring(index) + L".go", "");
        };

        recording_taskbar taskbar(S_OK);
        std::optional<taskbar_class> stand_in_class(std::in_place, &taskbar);
        ASSERT_TRUE(stand_in_class->registered());
        text_record record;
        ASSERT_TRUE(SetWindowSubclass(window().status_line, record_text, 1,
                                      reinterpret_cast<DWORD_PTR>(&record)));
        announce_taskbar_button();

        const field_texts fields{L"app.py", L"", L"dist"};
        fill_fields(fields);
        std::vector<seen_box> boxes;
        std::vector<std::vector<taskbar_call>> calls_under_box;
        std::vector<taskbar_call> before_first_step;
        const modal_handler read = read_box(boxes);
        press(window().start_packing_button, {[&](HWND box) {
                  calls_under_box.push_back(taskbar.calls());
                  read(box);
              }},
              [&] { before_first_step = release_each_step(record, taskbar, release); });
        RemoveWindowSubclass(window().status_line, record_text, 1);
        fill_fields({});
        // Before the stand-in goes: the window holds on to the taskbar object it was given.
        stand_in_class.reset();
        let_go_of_the_taskbar();

        const HWND root = window().root;
        EXPECT_EQ(before_first_step,
                  std::vector<taskbar_call>{state_call(root, TBPF_INDETERMINATE)});
        EXPECT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.empty() ? L"" : boxes[0].text, L"打包成功！");
        expect_steps_in_order(record.texts());
        const std::vector<taskbar_call> calls = taskbar.calls();
        expect_taskbar_progress(calls, root);
        EXPECT_EQ(calls_under_box, std::vector<std::vector<taskbar_call>>{calls})
            << "the button must be cleared before the box shows";
        EXPECT_EQ(taskbar.references(), 0u) << "the window still holds the taskbar object";
    }
}

} // namespace
} // namespace exe_packer::win32::testing
