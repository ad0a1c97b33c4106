// The real exe-packer.exe unpacked into a Chinese user's Downloads folder, beside DLLs planted
// under the names of system DLLs and a pyinstaller.exe, with the same files in the working
// directory: whatever the user does, none of them is loaded or started. Wine is told to take
// each of those names from a native file first for exe-packer.exe, as Windows takes a file
// beside the program.
#include "platform/unique_handle.h"
#include "program_process.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"
#include "window/main_window.h"
#include "x_peer_client.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

// System DLLs that are no KnownDLLs, which Windows would look for beside the program first,
// and which a program like this one pulls in: directly, through the system DLLs it uses, or
// through the pickers, the boxes, drag and drop and the shell.
const std::vector<std::wstring> planted_files{
    L"apphelp.dll",
    L"bcrypt.dll",
    L"cfgmgr32.dll",
    L"compstui.dll",
    L"credui.dll",
    L"crypt32.dll",
    L"d2d1.dll",
    L"d3d11.dll",
    L"dbghelp.dll",
    L"dnsapi.dll",
    L"dwmapi.dll",
    L"dwrite.dll",
    L"dxgi.dll",
    L"explorerframe.dll",
    L"iphlpapi.dll",
    L"mpr.dll",
    L"msftedit.dll",
    L"msimg32.dll",
    L"ncrypt.dll",
    L"netapi32.dll",
    L"oleacc.dll",
    L"oledlg.dll",
    L"powrprof.dll",
    L"propsys.dll",
    L"riched20.dll",
    L"secur32.dll",
    L"sspicli.dll",
    L"ucrtbase.dll",
    L"uiautomationcore.dll",
    L"urlmon.dll",
    L"userenv.dll",
    L"usp10.dll",
    L"uxtheme.dll",
    L"version.dll",
    L"win32u.dll",
    L"windowscodecs.dll",
    L"winhttp.dll",
    L"wininet.dll",
    L"winmm.dll",
    L"winspool.drv",
    L"wintrust.dll",
    L"wtsapi32.dll",
    L"xmllite.dll",
    L"zlib1.dll",
};

struct registry_key_traits {
    using handle_type = HKEY;
    static HKEY none() { return nullptr; }
    static void close(HKEY key) { RegCloseKey(key); }
};
using unique_registry_key = unique_resource<registry_key_traits>;

// Wine's overrides for one program, in its registry: each planted file native first, then
// builtin. Not WINEDLLOVERRIDES: a process that Wine starts for CreateProcessW gets the Unix
// environment of its parent's start, not the variables set since.
class native_first_for_the_program {
public:
    native_first_for_the_program() {
        HKEY created = nullptr;
        const std::wstring key = std::wstring(app_key) + L"\\DllOverrides";
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &created, nullptr) != ERROR_SUCCESS) {
            throw std::runtime_error("cannot make Wine's DLL overrides for exe-packer.exe");
        }
        const unique_registry_key overrides(created);
        static constexpr std::wstring_view native_first = L"native,builtin";
        for (const auto& file : planted_files) {
            // Wine names a DLL's override without ".dll", any other module's with its suffix.
            const std::wstring name =
                file.ends_with(L".dll") ? file.substr(0, file.size() - 4) : file;
            if (RegSetValueExW(overrides.get(), name.c_str(), 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(native_first.data()),
                               static_cast<DWORD>((native_first.size() + 1) * sizeof(wchar_t))) !=
                ERROR_SUCCESS) {
                throw std::runtime_error("cannot set Wine's DLL overrides for exe-packer.exe");
            }
        }
    }
    native_first_for_the_program(const native_first_for_the_program&) = delete;
    native_first_for_the_program& operator=(const native_first_for_the_program&) = delete;
    ~native_first_for_the_program() { RegDeleteTreeW(HKEY_CURRENT_USER, app_key); }

private:
    static constexpr const wchar_t* app_key = L"Software\\Wine\\AppDefaults\\exe-packer.exe";
};

// Whether root takes input again: no box or picker over it, no run going on. A condition of
// another process's windows, which no event of this one announces.
bool idle(HWND root) {
    return wait_on([root] { return modal_over(root) == nullptr && IsWindowEnabled(root); },
                   "the window to take input again");
}

// Presses one of the program's buttons and hands the box or picker it opens to handle, which
// closes it; then waits until the window takes input again.
void press_and_handle(const program_process& program, int button,
                      const std::function<void(HWND modal)>& handle) {
    PostMessageW(program.control(button), BM_CLICK, 0, 0);
    const HWND modal = wait_for_modal_over(program.root(), most_wait_ms);
    ASSERT_NE(modal, nullptr) << "nothing opened over the window";
    handle(modal);
    EXPECT_TRUE(idle(program.root())) << "the window did not come back";
}

void set_field(const program_process& program, int id, const std::wstring& text) {
    SendMessageW(program.control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

class downloads_folder : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_);
        std::filesystem::create_directories(working_);
        std::filesystem::copy_file(native_path(EXE_PACKER_PROGRAM), program_);
        const std::filesystem::path planted_dll = native_path(EXE_PACKER_PLANTED_DLL);
        const std::filesystem::path planted_tool = native_path(EXE_PACKER_PLANTED_TOOL);
        for (const auto& directory : {folder_, working_}) {
            for (const auto& name : planted_files) {
                std::filesystem::copy_file(planted_dll, directory / name);
            }
            std::filesystem::copy_file(planted_tool, directory / L"pyinstaller.exe");
        }
        write_file(script_, "print('hello')\n");
        tool_.put_first_on_search_path();
        stand_in::clear_settings();
    }

    // Starts the program from the Downloads folder, runs action on it, closes its window and
    // checks that nothing planted was loaded or started from its start to its end.
    void after(const char* name, const std::function<void(const program_process&)>& action) {
        SCOPED_TRACE(name);
        std::filesystem::remove(log_);
        try {
            const program_process program(program_, working_);
            action(program);
            PostMessageW(program.root(), WM_CLOSE, 0, 0);
            EXPECT_EQ(program.wait_for_exit(), std::optional<DWORD>(0))
                << "the program did not end as it should";
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
        }
        EXPECT_EQ(read_file(log_).value_or(""), "") << "planted files were loaded or started";
    }

    scratch_directory scratch_;
    std::filesystem::path downloads_ = scratch_.path() / L"Users" / L"张 三" / L"Downloads";
    std::filesystem::path folder_ = downloads_ / L"exe-packer 1.0.0 (1)";
    std::filesystem::path program_ = folder_ / L"exe-packer.exe";
    std::filesystem::path working_ = downloads_ / L"我的 项目";
    std::filesystem::path script_ = working_ / L"我的 脚本.py";
    std::filesystem::path output_ = working_ / L"输出 目录";
    std::filesystem::path log_ = scratch_.path() / L"planted.log";
    stand_in tool_;
    scoped_variable log_variable_{L"EXE_PACKER_PLANTED_LOG", log_.wstring()};
    native_first_for_the_program overrides_;
};

TEST_F(downloads_folder, starting_and_closing_loads_nothing_planted) {
    after("start and close", [](const program_process&) {});
}

TEST_F(downloads_folder, each_picker_opened_and_cancelled_loads_nothing_planted) {
    for (const int button : {browse_button_id(0), browse_button_id(1), browse_button_id(2)}) {
        after(("picker of button " + std::to_string(button)).c_str(),
              [button](const program_process& program) {
                  press_and_handle(program, button, [](HWND picker) {
                      PostMessageW(picker, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                  });
              });
    }
}

TEST_F(downloads_folder, each_kind_of_box_loads_nothing_planted_and_no_planted_tool_runs) {
    struct box_case {
        const char* name;
        std::function<void()> tool_settings;
        bool fields_filled;
        std::wstring title;
        bool scrolling;
    };
    const std::vector<box_case> cases{
        {"the warning of an empty field", [] {}, false, L"警告", false},
        {"the success of a build", [] {}, true, L"成功", false},
        // A tool's report, however short, is in the program's own box.
        {"the failure of a build", [] { stand_in::set(L"STAND_IN_EXIT", L"3"); }, true, L"错误",
         true},
        {"the scrolling box of a long report",
         [this] {
             stand_in::set(L"STAND_IN_EXIT", L"3");
             tool_.write_to_standard_error("第 n 行: a line of the tool's long report\n", 400);
         },
         true, L"错误", true},
    };
    for (const auto& c : cases) {
        stand_in::clear_settings();
        tool_.forget_run();
        c.tool_settings();
        after(c.name, [&](const program_process& program) {
            if (c.fields_filled) {
                set_field(program, path_field_id(0), script_.wstring());
                set_field(program, path_field_id(2), output_.wstring());
            }
            seen_box seen;
            press_and_handle(program, start_packing_id, [&seen](HWND box) {
                seen = read_box_now(box);
                close_box(box);
            });
            EXPECT_EQ(seen.title, c.title);
            EXPECT_EQ(seen.scrolling, c.scrolling);
            EXPECT_EQ(tool_.ran(), c.fields_filled) << "the stand-in on the search path";
        });
    }
}

TEST_F(downloads_folder, a_file_dropped_onto_the_window_loads_nothing_planted) {
    if (x_peer_program().empty()) {
        GTEST_SKIP() << "x_peer was not built (no Xlib)";
    }
    after("drop", [this](const program_process& program) {
        const HWND field = program.control(path_field_id(0));
        RECT bounds{};
        GetWindowRect(field, &bounds);
        const std::string at = std::to_string((bounds.left + bounds.right) / 2) + ',' +
                               std::to_string((bounds.top + bounds.bottom) / 2);
        SetForegroundWindow(program.root());
        const std::filesystem::path result = scratch_.path() / L"drop-result";
        ASSERT_TRUE(
            start_x_peer({"drop", "--result", unix_name(result), at, "--", file_uri(script_)}));
        ASSERT_TRUE(wait_for_file(result)) << "x_peer did not answer";
        EXPECT_TRUE(wait_on([&] { return text_of(field) == script_.wstring(); },
                            "the dropped script in the field"))
            << "the drop did not reach the field: " << read_file(result).value_or("");
    });
}

} // namespace
} // namespace exe_packer::win32::testing
