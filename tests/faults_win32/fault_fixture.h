// One fault case through the real window: a search path, the stand-in's settings, the fields
// filled, the start button pressed, and every box that followed read and closed.
#pragma once

#include "test_environment.h"
#include "ui_driver.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace exe_packer::win32::testing {

struct field_texts {
    std::wstring py_file;
    std::wstring icon_file;
    std::wstring output_dir;
    bool operator==(const field_texts&) const = default;
};

class fault_fixture : public ::testing::Test {
protected:
    void SetUp() override { clear_stand_in_settings(); }

    void fill(const field_texts& texts) {
        const auto& controls = window();
        SendMessageW(controls.py_file_path, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(texts.py_file.c_str()));
        SendMessageW(controls.icon_file_path, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(texts.icon_file.c_str()));
        SendMessageW(controls.output_dir_path, WM_SETTEXT, 0,
                     reinterpret_cast<LPARAM>(texts.output_dir.c_str()));
    }

    field_texts shown() const {
        const auto& controls = window();
        return {text_of(controls.py_file_path), text_of(controls.icon_file_path),
                text_of(controls.output_dir_path)};
    }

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
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        done = true;
        closer.join();
        return titles;
    }

    void stand_in_stderr(const std::string& bytes, int repeat = 1) {
        write_file(scratch_.path() / L"stderr.bin", bytes);
        SetEnvironmentVariableW(L"STAND_IN_STDERR", (scratch_.path() / L"stderr.bin").c_str());
        SetEnvironmentVariableW(L"STAND_IN_STDERR_REPEAT", std::to_wstring(repeat).c_str());
    }

    bool ran() const { return std::filesystem::exists(record_); }
    void forget_run() { std::filesystem::remove(record_); }

    std::filesystem::path dir(const wchar_t* name) const {
        const auto path = scratch_.path() / name;
        std::filesystem::create_directories(path);
        return path;
    }

    scratch_directory scratch_;
    std::filesystem::path record_ = scratch_.path() / L"record.bin";
    scoped_variable record_variable_{L"STAND_IN_RECORD", record_.wstring()};
    scoped_variable path_{L"PATH", variable(L"PATH")};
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
