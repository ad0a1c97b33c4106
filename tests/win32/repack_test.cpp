// The box after a good run, through the real window and the stand-in tool: a repack whose tool
// reused its earlier analysis (it names no warnings file and keeps the analysis's own in
// build\<name>\ of its working directory) is run once more with --clean when that analysis
// finds the script's imports missing, and the second run decides. The tool's line that it
// ignored the icon is named in the box.
#include "platform/text_conversion.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace exe_packer::win32::testing {
namespace {

const std::wstring warning_heading = L"打包成功，但生成的程序启动时会出错：\n";
const std::wstring missing_shown = L"找不到 打包 脚本.py 导入的模块：no_such_module_xyz";
const std::wstring icon_note = L"\n提示：打包工具在此系统上不使用图标，生成的程序没有图标。";

class repack : public ::testing::Test {
protected:
    repack() {
        tool_.put_first_on_search_path();
        // The tool keeps its analysis in the working directory it inherits.
        std::filesystem::current_path(work_);
    }
    ~repack() override {
        std::error_code ignored; // the scratch directory goes anyway
        std::filesystem::current_path(saved_, ignored);
    }
    repack(const repack&) = delete;
    repack& operator=(const repack&) = delete;
    repack(repack&&) = delete;
    repack& operator=(repack&&) = delete;

    void TearDown() override { fill_fields({}); }

    std::vector<seen_box> press_start() {
        fill_fields({script_.wstring(), L"图标.ico", output_.wstring()});
        std::vector<seen_box> boxes;
        press(window().start_packing_button, {read_box(boxes)});
        return boxes;
    }

    // A warnings file whose entry for module names the script as its top-level importer, as
    // the tool writes it; for no module, another script's import only.
    [[nodiscard]] std::string warnings_naming(const std::string& module) const {
        const std::string importer =
            module.empty() ? to_utf8((work_ / L"其他.py").wstring()) : to_utf8(script_.wstring());
        return "\r\nThis file lists modules PyInstaller was not able to find.\r\n\r\n"
               "missing module named pwd - imported by posixpath (delayed)\r\n"
               "missing module named " +
               (module.empty() ? std::string("other") : module) + " - imported by " + importer +
               " (top-level)\r\n";
    }

    // The stand-in reuses an analysis that holds kept unless told to redo it; then it writes
    // fresh and names it.
    void keep_analyses(const std::string& kept, const std::string& fresh) const {
        const auto kept_template = tool_.scratch() / L"kept.txt";
        const auto fresh_template = tool_.scratch() / L"fresh.txt";
        write_file(kept_template, warnings_naming(kept));
        write_file(fresh_template, warnings_naming(fresh));
        stand_in::set(L"STAND_IN_KEPT_WARNINGS", kept_template.wstring());
        stand_in::set(L"STAND_IN_WARNINGS", fresh_template.wstring());
        // The tool names its file on its standard error in the ANSI code page: a plain name.
        stand_in::set(L"STAND_IN_WARNINGS_TO", (tool_.scratch() / L"warn-fresh.txt").wstring());
    }

    stand_in tool_;
    std::filesystem::path saved_ = std::filesystem::current_path();
    std::filesystem::path work_ = tool_.directory(L"工作 目录");
    // A folder whose name holds "), ", as the tool writes it in its list of importers.
    std::filesystem::path script_ = tool_.directory(L"报告 (最终), v2") / L"打包 脚本.py";
    std::filesystem::path output_ = tool_.directory(L"导出 目录");
};

struct repack_case {
    const char* name;
    std::string kept;
    std::string fresh;
    bool redone;
    std::wstring expected;
};

// The kept analysis decides whether to redo it, the fresh one what the box says. The record is
// the last run's: --clean before the script is the one change to the vector.
TEST_F(repack, is_judged_by_a_fresh_analysis_when_the_kept_one_misses_imports) {
    const std::vector<repack_case> cases{
        {"unchanged: still missing", "no_such_module_xyz", "no_such_module_xyz", true,
         warning_heading + missing_shown},
        {"the module installed since", "no_such_module_xyz", "", true, L"打包成功！"},
        {"the kept analysis misses nothing", "", "no_such_module_xyz", false, L"打包成功！"},
    };
    for (const repack_case& c : cases) {
        SCOPED_TRACE(c.name);
        keep_analyses(c.kept, c.fresh);
        tool_.forget_run();
        const auto boxes = press_start();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.expected);
        EXPECT_EQ(boxes[0].buttons.size(), 2u);
        std::vector<std::string> cmd{"--onefile",
                                     "--noconsole",
                                     "--distpath",
                                     to_utf8(output_.wstring()),
                                     to_utf8(script_.wstring()),
                                     "--icon",
                                     "图标.ico"};
        if (c.redone) {
            cmd.insert(cmd.begin() + 4, "--clean");
        }
        const auto recorded = tool_.recorded_arguments();
        ASSERT_TRUE(recorded.has_value());
        EXPECT_EQ(std::vector<std::string>(recorded->begin() + 1, recorded->end()), cmd);
    }
}

// The tool built the program without its icon, and said so: the last line of the success and
// the warning box.
TEST_F(repack, an_ignored_icon_is_named_in_the_box) {
    tool_.write_to_standard_error(
        "5370 INFO: Building EXE\r\n5568 WARNING: Ignoring icon; supported only on Windows and "
        "macOS!\r\n");
    const auto success = press_start();
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0].title, L"成功");
    EXPECT_EQ(success[0].text, L"打包成功！" + icon_note);

    keep_analyses("no_such_module_xyz", "no_such_module_xyz");
    const auto warning = press_start();
    ASSERT_EQ(warning.size(), 1u);
    EXPECT_EQ(warning[0].title, L"警告");
    EXPECT_EQ(warning[0].text, warning_heading + missing_shown + icon_note);
}

} // namespace
} // namespace exe_packer::win32::testing
