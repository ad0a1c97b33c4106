// The real exe-packer.exe with the real Windows packaging tool, under Wine as a Chinese Windows:
// the Windows CPython that scripts/setup_windows_tool.sh made, with PyInstaller in it, first on
// the search path as an installed Python puts itself, and every path of the packs with spaces
// and Chinese characters. Driven through the program's window as a user drives it; the programs
// that come out are run.
#include "program_process.h"
#include "real_tool_checks.h"
#include "test_environment.h"
#include "ui_driver.h"
#include "window/main_window.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

using namespace std::string_literals;

// A tkinter program that shows its window and says so in a file of its own, then waits to be
// closed.
constexpr const char* window_script = R"(import os
import sys
import tkinter

root = tkinter.Tk()
root.title("打包 之后 的 窗口")
tkinter.Label(root, text="你好，世界").pack(padx=40, pady=20)
root.update()
with open(sys.argv[1] + ".part", "w", encoding="utf-8") as mark:
    mark.write(f"{root.title()} {root.winfo_ismapped()}")
os.replace(sys.argv[1] + ".part", sys.argv[1])
root.mainloop()
)";

// The Windows Python and its Scripts folder before the search path the suite began with.
class real_tool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const std::filesystem::path python = native_path(EXE_PACKER_WINDOWS_PYTHON);
        search_path_ = std::make_unique<scoped_variable>(
            L"PATH", python.wstring() + L";" + (python / L"Scripts").wstring() + L";" +
                         variable(L"PATH").value_or(L""));
    }
    static void TearDownTestSuite() { search_path_.reset(); }

    // A folder of the scratch directory, made if need be.
    [[nodiscard]] std::filesystem::path folder(const wchar_t* name) const {
        const auto path = scratch_.path() / name;
        std::filesystem::create_directories(path);
        return path;
    }
    // The program's working directory, where the tool keeps its work files.
    [[nodiscard]] std::filesystem::path working() const { return folder(L"工作 目录"); }
    // A script in a folder named with spaces and Chinese characters.
    [[nodiscard]] std::filesystem::path script(const wchar_t* name,
                                               const std::string& source) const {
        const auto path = folder(L"源码 目录 (测试)") / name;
        write_file(path, source);
        return path;
    }

    scratch_directory scratch_;

private:
    static inline std::unique_ptr<scoped_variable> search_path_;
};

TEST_F(real_tool, packs_a_window_program_with_its_icon_that_runs) {
    const auto py_file = script(L"窗口 程序.py", window_script);
    const auto icon = folder(L"图标 目录") / L"两色 图标.png";
    std::filesystem::copy_file(native_path(EXE_PACKER_ICON_FIXTURE), icon);
    const auto output = folder(L"输出 目录");

    const program_process program(native_path(EXE_PACKER_PROGRAM), working());
    const packing_run run = pack(program, {py_file.wstring(), icon.wstring(), output.wstring()});
    EXPECT_EQ(run.box.title, L"成功");
    EXPECT_EQ(run.box.text, L"打包成功！");
    // The status line showed the tool's own lines while it worked, and its last step before
    // the box came.
    EXPECT_TRUE(showed_a_tool_line(run.status_lines)) << describe(run.status_lines);
    EXPECT_TRUE(std::any_of(run.status_lines.begin(), run.status_lines.end(),
                            [](const std::wstring& line) {
                                return line.find(L"第 4/4 步 生成程序") != std::wstring::npos;
                            }))
        << describe(run.status_lines);

    const auto made = output / L"窗口 程序.exe";
    ASSERT_TRUE(std::filesystem::is_regular_file(made)) << listing(output);
    expect_windowed_x64_program(made);
    expect_icon_made_from(made, icon);
    expect_runs_and_shows_its_window(made, scratch_.path() / L"窗口 已 显示.txt",
                                     L"打包 之后 的 窗口", "打包 之后 的 窗口 1");
}

TEST_F(real_tool, reports_a_syntax_error_with_its_chinese_path_and_line_intact) {
    const auto py_file = script(L"坏 语法.py", "import os\nlabel = \"你好，世界\" +\n");
    const auto output = folder(L"失败 输出");

    const program_process program(native_path(EXE_PACKER_PROGRAM), working());
    const packing_run run = pack(program, {py_file.wstring(), L"", output.wstring()});
    EXPECT_EQ(run.box.title, L"错误");
    EXPECT_TRUE(run.box.text.starts_with(L"打包失败！\r\n")) << utf8(run.box.text);
    // The tool wrote its report in code page 936: every character of it came through.
    EXPECT_NE(run.box.text.find(L"File \"" + py_file.wstring() + L"\", line 2"), std::wstring::npos)
        << utf8(run.box.text);
    EXPECT_NE(run.box.text.find(L"label = \"你好，世界\" +"), std::wstring::npos)
        << utf8(run.box.text);
    EXPECT_NE(run.box.text.find(L"SyntaxError"), std::wstring::npos) << utf8(run.box.text);
    EXPECT_EQ(run.box.text.find(L'\uFFFD'), std::wstring::npos) << utf8(run.box.text);
    EXPECT_TRUE(std::filesystem::is_empty(output));
}

TEST_F(real_tool, warns_of_a_missing_module_the_script_imports_first) {
    const auto py_file = script(L"缺 模块.py", "import no_such_module_xyz\nprint('never')\n");
    const auto output = folder(L"警告 输出");

    const program_process program(native_path(EXE_PACKER_PROGRAM), working());
    const packing_run run = pack(program, {py_file.wstring(), L"", output.wstring()});
    EXPECT_EQ(run.box.title, L"警告");
    EXPECT_EQ(run.box.text, L"打包成功，但生成的程序启动时会出错：\n"
                            L"找不到 缺 模块.py 导入的模块：no_such_module_xyz");
    EXPECT_EQ(run.box.buttons.size(), 2U);
    EXPECT_TRUE(std::filesystem::is_regular_file(output / L"缺 模块.exe")) << listing(output);
}

// Closing the window while the tool builds ends the tool and every process it started, and the
// program; a build started afresh then succeeds, as if nothing had been cut short.
TEST_F(real_tool, closing_during_a_build_ends_it_all_and_the_next_build_succeeds) {
    const auto py_file = script(L"关闭 测试.py", "print('你好')\n");
    const auto output = folder(L"关闭 输出");
    const field_texts fields{py_file.wstring(), L"", output.wstring()};
    {
        const program_process program(native_path(EXE_PACKER_PROGRAM), working());
        start(program, fields);
        // Well into the build: the tool's launcher and the Python it started both run, and the
        // tool has said something.
        ASSERT_TRUE(wait_long([] { return !running(L"python.exe").empty(); },
                              "the tool's python.exe to run"));
        ASSERT_FALSE(running(L"pyinstaller.exe").empty()) << "the tool's launcher is gone";
        ASSERT_TRUE(wait_long([&] { return is_tool_line(status_of(program)); },
                              "the status line to show the tool's line"));

        PostMessageW(program.root(), WM_CLOSE, 0, 0);
        EXPECT_EQ(program.wait_for_exit(), std::optional<DWORD>(0)) << "the program did not end";
        EXPECT_TRUE(wait_on(
            [] { return running(L"python.exe").empty() && running(L"pyinstaller.exe").empty(); },
            "the tool's processes to end"))
            << "left running: " << running(L"python.exe").size() << " python.exe, "
            << running(L"pyinstaller.exe").size() << " pyinstaller.exe";
    }
    const program_process program(native_path(EXE_PACKER_PROGRAM), working());
    const packing_run run = pack(program, fields);
    EXPECT_EQ(run.box.title, L"成功");
    EXPECT_EQ(run.box.text, L"打包成功！");
    EXPECT_TRUE(std::filesystem::is_regular_file(output / L"关闭 测试.exe")) << listing(output);
}

// A repack of an unchanged script is judged as truly as the first pack, though the tool reuses
// its analysis and names no warnings file; once the missing module is beside the script, the
// same press packs a program that runs.
TEST_F(real_tool, a_repack_warns_again_and_with_the_module_added_packs_a_program_that_runs) {
    const auto py_file =
        script(L"重新 打包.py", "import sys\n"
                                "import helper_module_xyz\n"
                                "with open(sys.argv[1], 'w', encoding='utf-8') as mark:\n"
                                "    mark.write(helper_module_xyz.WORD)\n");
    const auto output = folder(L"重新 输出");
    const field_texts fields{py_file.wstring(), L"", output.wstring()};
    const std::wstring warning = L"打包成功，但生成的程序启动时会出错：\n"
                                 L"找不到 重新 打包.py 导入的模块：helper_module_xyz";

    const program_process program(native_path(EXE_PACKER_PROGRAM), working());
    EXPECT_EQ(pack(program, fields).box.text, warning) << "the first pack";
    EXPECT_EQ(pack(program, fields).box.text, warning) << "the unchanged repack";

    write_file(py_file.parent_path() / L"helper_module_xyz.py", "WORD = '模块 在此'\n");
    const packing_run run = pack(program, fields);
    EXPECT_EQ(run.box.title, L"成功");
    EXPECT_EQ(run.box.text, L"打包成功！");
    const auto mark = scratch_.path() / L"模块 的 话.txt";
    EXPECT_EQ(run_to_its_end(output / L"重新 打包.exe", mark), std::optional<DWORD>(0));
    EXPECT_EQ(read_file(mark), std::optional<std::string>("模块 在此"));
}

// The script is found among the importers of a missing module whatever its folder's name holds.
TEST_F(real_tool,
       warns_of_a_missing_module_of_a_script_in_a_folder_named_with_brackets_and_commas) {
    const auto folder_of_script = folder(L"报告 (最终), v2");
    const auto py_file = folder_of_script / L"s.py";
    write_file(py_file, "import no_such_module_xyz\n");
    const auto output = folder(L"报告 输出");

    const program_process program(native_path(EXE_PACKER_PROGRAM), working());
    const packing_run run = pack(program, {py_file.wstring(), L"", output.wstring()});
    EXPECT_EQ(run.box.title, L"警告");
    EXPECT_EQ(run.box.text, L"打包成功，但生成的程序启动时会出错：\n"
                            L"找不到 s.py 导入的模块：no_such_module_xyz");
}

} // namespace
} // namespace exe_packer::win32::testing
