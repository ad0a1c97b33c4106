// A repack against a scripted host: when the tool reused its earlier analysis (it names no
// warnings file, and the analysis's own file in build/<name>/ of the working directory says
// that the script's top-level imports are missing), the flow runs it once more with the
// analysis redone and judges that run; in no other case is there a second run.
#include "packaging/start_packing.h"
#include "packaging/utf8_path.h"
#include "scripted_host.h"

#ifdef _WIN32
#include "windows_test_environment.h"
#else
#include "posix_test_environment.h"
#endif

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

using core_testing::scripted_host;

// The working directory, which the tool inherits, for as long as the object lives.
class scoped_working_directory {
public:
    explicit scoped_working_directory(const std::filesystem::path& to)
        : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(to);
    }
    ~scoped_working_directory() {
        std::error_code ignored; // the directory left is the scratch one, removed anyway
        std::filesystem::current_path(saved_, ignored);
    }
    scoped_working_directory(const scoped_working_directory&) = delete;
    scoped_working_directory& operator=(const scoped_working_directory&) = delete;
    scoped_working_directory(scoped_working_directory&&) = delete;
    scoped_working_directory& operator=(scoped_working_directory&&) = delete;

private:
    std::filesystem::path saved_;
};

// How one run of the tool ends.
enum class run_end {
    reused,       // exit 0, no warnings file named: the kept analysis
    fresh,        // exit 0, naming a fresh warnings file
    fresh_icon,   // the same, and the tool's line that it ignored the icon
    failed,       // exit 1
    window_close, // the window was closed during the run
};

struct repack_case {
    const char* name;
    std::optional<std::string> kept; // the kept analysis's missing module; none: no file
    run_end first;
    std::string fresh; // the fresh analysis's missing module
    run_end redone;    // how the run with the analysis redone ends
    std::size_t expected_runs;
    std::optional<box_kind> expected_kind; // none: no box
    std::string expected_message;
};

void PrintTo(const repack_case& c, std::ostream* os) {
    *os << c.name;
}

const std::string warning = "打包成功，但生成的程序启动时会出错：\n找不到 坏 脚本.py 导入的模块：";
const std::string note = "\n提示：打包工具在此系统上不使用图标，生成的程序没有图标。";

class repack : public ::testing::TestWithParam<repack_case> {
protected:
    core_testing::scratch_directory scratch;
    scoped_working_directory in_scratch{scratch.path()};
    // Relative to the working directory, in a folder whose name holds "), ".
    std::string py_file = utf8_from_path(path_from_utf8("报告 (最终), v2/坏 脚本.py"));
    std::filesystem::path kept_file =
        scratch.path() / path_from_utf8("build/坏 脚本/warn-坏 脚本.txt");
    std::filesystem::path fresh_file = scratch.path() / "fresh warnings.txt";

    // A warnings file whose one entry is the script's top-level import of module; for an
    // empty name, another script's import.
    void write(const std::filesystem::path& file, const std::string& module) const {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary)
            << "missing module named pwd - imported by posixpath (delayed)\n"
            << "missing module named " << (module.empty() ? "other" : module) << " - imported by "
            << (module.empty() ? utf8_from_path(scratch.path() / "elsewhere.py")
                               : absolute_path(py_file))
            << " (top-level)\n";
    }

    [[nodiscard]] run_result ended(run_end how) const {
        const std::string named =
            "5372 INFO: Warnings written to " + utf8_from_path(fresh_file) + "\n";
        switch (how) {
        case run_end::reused:
            return {true, 0, "232 INFO: checking Analysis\n"};
        case run_end::fresh:
            return {true, 0, named};
        case run_end::fresh_icon:
            return {true, 0,
                    named + "5568 WARNING: Ignoring icon; supported only on Windows and macOS!\n"};
        case run_end::failed:
            return {true, 1, "ERROR: bad\n"};
        case run_end::window_close:
            break; // never asked: the front end drops the flow instead
        }
        return {};
    }
};

TEST_P(repack,
       runs_once_more_with_the_analysis_redone_only_when_the_kept_one_finds_imports_missing) {
    const repack_case& c = GetParam();
    if (c.kept) {
        write(kept_file, *c.kept);
    }
    write(fresh_file, c.fresh);
    scripted_host host;
    host.fields = {py_file, "图标.ico", "输出"};
    host.run = [&](const std::vector<std::string>&) {
        if (host.runs.size() == 1) {
            return ended(c.first);
        }
        // A tool that cleaned has no kept analysis left; one that reused it again keeps it.
        if (c.redone != run_end::reused) {
            std::filesystem::remove(kept_file);
        }
        return ended(c.redone);
    };
    if (c.redone == run_end::window_close) {
        // The window closes during the second run: the front end stops it and drops the flow,
        // which is never told how that run ended and shows nothing.
        packing_flow flow;
        auto cmd = take_steps(flow, flow.start_packing(host.read_fields()), host);
        ASSERT_TRUE(cmd.has_value());
        host.runs.push_back(*cmd);
        cmd = take_steps(flow, flow.run_ended(ended(c.first)), host);
        ASSERT_TRUE(cmd.has_value()) << "no second run";
        host.runs.push_back(*cmd);
    } else {
        press_start_button(host);
    }

    ASSERT_EQ(host.runs.size(), c.expected_runs);
    EXPECT_EQ(host.runs[0],
              (std::vector<std::string>{"pyinstaller", "--onefile", "--noconsole", "--distpath",
                                        "输出", py_file, "--icon", "图标.ico"}));
    if (c.expected_runs == 2) {
        EXPECT_EQ(host.runs[1],
                  (std::vector<std::string>{"pyinstaller", "--onefile", "--noconsole", "--distpath",
                                            "输出", "--clean", py_file, "--icon", "图标.ico"}));
    }
    if (!c.expected_kind) {
        EXPECT_TRUE(host.boxes.empty());
        return;
    }
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].kind, *c.expected_kind);
    EXPECT_EQ(host.boxes[0].message, c.expected_message);
}

INSTANTIATE_TEST_SUITE_P(
    cases, repack,
    ::testing::Values(
        repack_case{"kept_analysis_misses_an_import_and_the_fresh_one_too", "no_such_module_xyz",
                    run_end::reused, "no_such_module_xyz", run_end::fresh, 2, box_kind::warning,
                    warning + "no_such_module_xyz"},
        repack_case{"the_module_installed_since_is_found_by_the_fresh_analysis",
                    "no_such_module_xyz", run_end::reused, "", run_end::fresh, 2,
                    box_kind::information, "打包成功！"},
        repack_case{"the_run_with_the_analysis_redone_is_judged_as_any_run", "m", run_end::reused,
                    "", run_end::failed, 2, box_kind::error, "打包失败！\nERROR: bad\n"},
        repack_case{"the_redone_run_names_the_icon_it_ignored", "m", run_end::reused, "",
                    run_end::fresh_icon, 2, box_kind::information, "打包成功！" + note},
        repack_case{"a_redone_run_that_names_no_file_gives_no_third", "m", run_end::reused, "m",
                    run_end::reused, 2, box_kind::warning, warning + "m"},
        repack_case{"closing_the_window_during_the_redone_run_shows_nothing", "m", run_end::reused,
                    "", run_end::window_close, 2, std::nullopt, ""},
        repack_case{"kept_analysis_with_nothing_missing", "", run_end::reused, "m", run_end::fresh,
                    1, box_kind::information, "打包成功！"},
        repack_case{"no_kept_analysis", std::nullopt, run_end::reused, "m", run_end::fresh, 1,
                    box_kind::information, "打包成功！"},
        repack_case{"a_fresh_analysis_is_believed", "m", run_end::fresh, "", run_end::fresh, 1,
                    box_kind::information, "打包成功！"},
        repack_case{"a_fresh_analysis_that_misses_an_import_is_believed_too", "", run_end::fresh,
                    "m", run_end::fresh, 1, box_kind::warning, warning + "m"},
        repack_case{"a_failed_run_is_not_run_again", "m", run_end::failed, "", run_end::fresh, 1,
                    box_kind::error, "打包失败！\nERROR: bad\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace exe_packer
