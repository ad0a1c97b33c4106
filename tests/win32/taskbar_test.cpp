// The taskbar button's progress during a run, told to the stand-in taskbar object of
// taskbar_stand_in.h.
#include "stand_in.h"
#include "taskbar_stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <gtest/gtest.h>
#include <vector>

namespace exe_packer::win32::testing {
namespace {

class taskbar_button : public ::testing::Test {
protected:
    taskbar_button() {
        tool_.put_first_on_search_path();
        stand_in::set(L"STAND_IN_WAIT_FOR", release_.wstring());
    }
    void TearDown() override {
        fill_fields({});
        let_go_of_the_taskbar();
    }

    struct outcome {
        std::vector<seen_box> boxes;
        std::vector<std::vector<taskbar_call>> calls_under_box;
    };
    // Presses start; during() runs on the helper thread while the tool runs, which ends once
    // during() has returned.
    outcome run(const recording_taskbar& taskbar, const std::function<void()>& during) {
        fill_fields(fields_);
        outcome seen;
        const modal_handler read = read_box(seen.boxes);
        press(window().start_packing_button, {[&](HWND box) {
                  seen.calls_under_box.push_back(taskbar.calls());
                  read(box);
              }},
              [&] {
                  during();
                  write_file(release_, "");
              });
        std::filesystem::remove(release_);
        EXPECT_EQ(shown_fields(), fields_) << "the fields must keep their text";
        return seen;
    }

    const field_texts fields_{L"app.py", L"", L"dist"};

    stand_in tool_;
    std::filesystem::path release_ = tool_.scratch() / L"release";
};

// Wherever the run is when the button comes to be, it shows indeterminate progress from then
// until the tool has ended, and no progress before the box shows.
TEST_F(taskbar_button, shows_indeterminate_progress_while_the_tool_runs) {
    struct timing_case {
        const char* name;
        bool button_before_the_press;
    };
    for (const timing_case& c : {timing_case{"button made before the press", true},
                                 timing_case{"button made during the run", false}}) {
        SCOPED_TRACE(c.name);
        recording_taskbar taskbar(S_OK);
        {
            const taskbar_class stand_in_class(&taskbar);
            ASSERT_TRUE(stand_in_class.registered());
            if (c.button_before_the_press) {
                announce_taskbar_button();
            }
            std::vector<taskbar_call> while_running;
            const outcome result = run(taskbar, [&] {
                if (!c.button_before_the_press) {
                    announce_taskbar_button();
                }
                // The stand-in waits a minute at most, as the wait does.
                wait_on([&] { return !taskbar.calls().empty(); },
                        "the window to set the taskbar button's progress");
                while_running = taskbar.calls();
            });
            EXPECT_EQ(stand_in_class.attempts(), 1);
            EXPECT_EQ(taskbar.initialised(), 1);
            const HWND root = window().root;
            EXPECT_EQ(while_running,
                      std::vector<taskbar_call>{state_call(root, TBPF_INDETERMINATE)});
            ASSERT_EQ(result.boxes.size(), 1u);
            EXPECT_EQ(result.boxes[0].title, L"成功");
            EXPECT_EQ(result.calls_under_box, (std::vector<std::vector<taskbar_call>>{
                                                  {state_call(root, TBPF_INDETERMINATE),
                                                   state_call(root, TBPF_NOPROGRESS)}}));
        }
        let_go_of_the_taskbar();
        EXPECT_EQ(taskbar.references(), 0u) << "the window still holds the taskbar object";
    }
}

// No taskbar object, or one that cannot be set up: the button shows nothing, and the run goes
// as ever.
TEST_F(taskbar_button, that_cannot_show_progress_changes_nothing) {
    struct failure_case {
        const char* name;
        bool made;
        HRESULT init_result;
    };
    for (const failure_case& c : {failure_case{"no taskbar object", false, S_OK},
                                  failure_case{"set-up refused", true, E_FAIL}}) {
        SCOPED_TRACE(c.name);
        recording_taskbar taskbar(c.init_result);
        {
            const taskbar_class stand_in_class(c.made ? &taskbar : nullptr);
            ASSERT_TRUE(stand_in_class.registered());
            announce_taskbar_button();
            EXPECT_EQ(stand_in_class.attempts(), 1);
            const outcome result = run(taskbar, [] {});
            ASSERT_EQ(result.boxes.size(), 1u);
            EXPECT_EQ(result.boxes[0].title, L"成功");
            EXPECT_EQ(result.boxes[0].text, L"打包成功！");
        }
        EXPECT_EQ(taskbar.calls(), std::vector<taskbar_call>{});
        EXPECT_EQ(taskbar.references(), 0u) << "an object that failed its set-up is kept";
    }
}

} // namespace
} // namespace exe_packer::win32::testing
