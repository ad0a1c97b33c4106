// Where 打开所在文件夹 opens: the new program, selected, where the tool names and puts it, or
// else the output directory; paths made absolute as the tool made them.
#include "packaging/result_location.h"
#include "packaging/utf8_path.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace exe_packer {
namespace {

// Checks which path is shown after a successful run and whether it is to be selected. The file
// system is replaced by a probe that looks paths up in the case's set, so no program has to exist;
// the last test derives the folder from such a target.
struct location_case {
    const char* name;
    const char* output_dir;
    const char* py_file;
    const char* suffix;
    std::set<std::string> files; // what the probe finds
    file_manager_target expected;
};

#ifdef _WIN32
// Both macros are string literals, so they join with their neighbours at compile time: ROOT "out"
// SEP "a" is C:\out\a on Windows and /out/a elsewhere.
#define ROOT "C:\\"
#define SEP "\\"
#else
#define ROOT "/"
#define SEP "/"
#endif

TEST(result_to_show, is_the_program_when_it_is_there_else_the_folder) {
    // Of a.b.pyw just the last extension goes, which leaves a.b before the suffix. A separator at
    // the end of the output directory is dropped.
    for (const location_case& c : {
             location_case{"named after the script's stem",
                           ROOT "out",
                           ROOT "src" SEP "我的.py",
                           "",
                           {ROOT "out" SEP "我的"},
                           {ROOT "out" SEP "我的", true}},
             location_case{"with the platform's suffix",
                           ROOT "out",
                           "a.b.pyw",
                           ".exe",
                           {ROOT "out" SEP "a.b.exe"},
                           {ROOT "out" SEP "a.b.exe", true}},
             location_case{
                 "no program: the folder", ROOT "out" SEP, "a.py", "", {}, {ROOT "out", false}},
             location_case{"dots taken out",
                           ROOT "x" SEP ".." SEP "out" SEP ".",
                           "a.py",
                           "",
                           {ROOT "out" SEP "a"},
                           {ROOT "out" SEP "a", true}},
         }) {
        SCOPED_TRACE(c.name);
        // The probe compares whole strings, so a path that still held its dots would not be found
        // and the folder would be returned instead.
        EXPECT_EQ(result_to_show(c.output_dir, c.py_file, c.suffix,
                                 [&c](const std::string& path) { return c.files.contains(path); }),
                  c.expected);
    }
}

TEST(result_to_show, makes_a_relative_output_directory_absolute_against_the_working_one) {
    // The expected path is built from the current directory, so the test passes wherever it is
    // started.
    const std::string here = utf8_from_path(std::filesystem::current_path());
    const file_manager_target target =
        result_to_show("导出", "a.py", "", [](const std::string&) { return false; });
    EXPECT_EQ(target, (file_manager_target{
                          utf8_from_path(path_from_utf8(here) / path_from_utf8("导出")), false}));
}

TEST(folder_of, is_the_folder_that_holds_a_selected_program_else_the_target) {
    // With true the last component is taken off; with false the path is already the folder and
    // comes back whole.
    EXPECT_EQ(folder_of({ROOT "导出 (最终), v2" SEP "我的", true}), ROOT "导出 (最终), v2");
    EXPECT_EQ(folder_of({ROOT "导出" SEP "a.exe", true}), ROOT "导出");
    EXPECT_EQ(folder_of({ROOT "导出 (最终), v2", false}), ROOT "导出 (最终), v2");
}

} // namespace
} // namespace exe_packer
