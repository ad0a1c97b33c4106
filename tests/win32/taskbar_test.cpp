// The taskbar button's progress during a run. Wine draws no taskbar progress, so the shell's
// taskbar object is stood in for by a class registered in this thread's apartment (COM looks
// there before the registry), and the shell's TaskbarButtonCreated is sent by the test.
#include "class_stand_in.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"
#include "window/taskbar_progress.h"

#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <shobjidl.h>
#include <utility>
#include <vector>

namespace exe_packer::win32::testing {
namespace {

using progress_call = std::pair<HWND, TBPFLAG>;

// Records what the program asks of the taskbar; everything else it takes and ignores.
class recording_taskbar final : public ITaskbarList3 {
public:
    explicit recording_taskbar(HRESULT init_result) : init_result_(init_result) {}

    [[nodiscard]] std::vector<progress_call> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    [[nodiscard]] int initialised() const { return initialised_; }
    [[nodiscard]] ULONG references() const { return references_; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_ITaskbarList || id == IID_ITaskbarList2 ||
            id == IID_ITaskbarList3) {
            *object = static_cast<ITaskbarList3*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Lives in the test fixture; the count tells whether the window let go of it.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

    HRESULT STDMETHODCALLTYPE HrInit() override {
        ++initialised_;
        return init_result_;
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND window, TBPFLAG state) override {
        const std::lock_guard lock(mutex_);
        calls_.emplace_back(window, state);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND, ULONGLONG, ULONGLONG) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return S_OK; }

private:
    HRESULT init_result_;
    mutable std::mutex mutex_;
    std::vector<progress_call> calls_;
    std::atomic<int> initialised_{0};
    std::atomic<ULONG> references_{0};
};

// Stands in for the taskbar object's class: hands out taskbar, or fails as a system without a
// taskbar would when taskbar is null.
class taskbar_class final : public class_stand_in {
public:
    explicit taskbar_class(recording_taskbar* taskbar)
        : class_stand_in(CLSID_TaskbarList), taskbar_(taskbar) {}

private:
    HRESULT make(REFIID id, void** object) override {
        if (taskbar_ == nullptr) {
            *object = nullptr;
            return REGDB_E_CLASSNOTREG;
        }
        return taskbar_->QueryInterface(id, object);
    }

    recording_taskbar* taskbar_;
};

// The shell's word that root's taskbar button exists, from whichever thread.
void announce_taskbar_button() {
    SendMessageW(window().root, taskbar_button_created_message(), 0, 0);
}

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

    // The window lets go of whatever taskbar object it holds: the shell's button is made anew
    // where no taskbar object can be made.
    static void let_go_of_the_taskbar() {
        const taskbar_class none(nullptr);
        announce_taskbar_button();
    }

    struct outcome {
        std::vector<seen_box> boxes;
        std::vector<std::vector<progress_call>> calls_under_box;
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
            std::vector<progress_call> while_running;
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
            EXPECT_EQ(while_running, (std::vector<progress_call>{{root, TBPF_INDETERMINATE}}));
            ASSERT_EQ(result.boxes.size(), 1u);
            EXPECT_EQ(result.boxes[0].title, L"成功");
            EXPECT_EQ(result.calls_under_box,
                      (std::vector<std::vector<progress_call>>{
                          {{root, TBPF_INDETERMINATE}, {root, TBPF_NOPROGRESS}}}));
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
        EXPECT_EQ(taskbar.calls(), std::vector<progress_call>{});
        EXPECT_EQ(taskbar.references(), 0u) << "an object that failed its set-up is kept";
    }
}

} // namespace
} // namespace exe_packer::win32::testing
