// One fault case through the real window: a search path, the stand-in's settings, the fields
// filled, the start button pressed, and every box that followed read and closed.
#pragma once

#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"
#include "window/message_loop.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace exe_packer::win32::testing {

class fault_fixture : public ::testing::Test {
protected:
    std::vector<seen_box> press_start() {
        std::vector<seen_box> boxes;
        press(window().start_packing_button, {read_box(boxes)});
        return boxes;
    }

    // Presses start and returns the title of every box that followed, each closed with OK as
    // soon as it is up: quicker than press_start(), for runs in their hundreds.
    std::vector<std::wstring> press_start_for_titles() {
        std::vector<std::wstring> titles;
        std::atomic<bool> done{false};
        std::thread closer([&] {
            HWND closed = nullptr;
            while (!done) {
                const HWND box = modal_over(window().root);
                if (box != nullptr && box != closed) {
                    titles.push_back(text_of(box));
                    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    closed = box;
                }
                Sleep(1);
            }
        });
        SendMessageW(window().start_packing_button, BM_CLICK, 0, 0);
        // The window's own loop waits for the run and carries out what follows it.
        run_message_loop_while_busy(window().root);
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        done = true;
        closer.join();
        return titles;
    }

    stand_in tool_;
};

// The box's text with the scrolling box's CR LF line ends read back as LF.
inline std::wstring as_lf(std::wstring text) {
    std::wstring lf;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == L'\r' && at + 1 < text.size() && text[at + 1] == L'\n') {
            continue;
        }
        lf.push_back(text[at]);
    }
    return lf;
}

} // namespace exe_packer::win32::testing
