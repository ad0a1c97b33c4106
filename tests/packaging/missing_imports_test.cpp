// What the tool's warnings file says about the new program: the line naming the file, the
// entries whose importer is the script itself at its top level, paths compared as each
// platform compares them, and the file read only when it is a sane regular file.
#include "packaging/missing_imports.h"
#include "packaging/utf8_path.h"
#include "packaging/warnings_file.h"

#ifdef _WIN32
#include "windows_test_environment.h"
#else
#include "posix_test_environment.h"

#include <sys/stat.h>
#endif

#include <fstream>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

struct same_path_case {
    const char* a;
    const char* b;
    bool posix;
    bool windows;
};

TEST(same_path, compares_as_the_platform_does) {
    for (const auto& [a, b, posix, windows] : {
             same_path_case{"/a/b.py", "/a/b.py", true, true},
             same_path_case{R"(C:\Users\Li\b.py)", "c:/users/li/B.PY", false, true},
             same_path_case{"/a/b.py", "/a/b.pyw", false, false},
             same_path_case{"/a/b.py", "/a/b.p", false, false},
             same_path_case{"C:\\脚本\\坏.py", "c:/脚本/坏.py", false, true},
             same_path_case{"C:\\脚本\\坏.py", "C:\\脚本\\好.py", false, false},
             same_path_case{"", "", true, true},
         }) {
        SCOPED_TRACE(std::string(a) + " | " + b);
        EXPECT_EQ(same_path(a, b, path_style::posix), posix);
        EXPECT_EQ(same_path(a, b, path_style::windows), windows);
    }
}

struct path_line_case {
    const char* name;
    std::string standard_error;
    std::optional<std::string> expected;
};

TEST(warnings_file_path, is_the_rest_of_the_line_that_names_it) {
    for (const auto& [name, standard_error, expected] : {
             path_line_case{"PyInstaller 6",
                            "8003 INFO: Warnings written to /tmp/x/build/b (1)/warn-b (1).txt\n"
                            "8010 INFO: Graph cross-reference written to /tmp/x/xref.html\n",
                            "/tmp/x/build/b (1)/warn-b (1).txt"},
             path_line_case{"CR LF and a Windows path",
                            "INFO: Warnings written to C:\\构建\\warn-a.txt\r\nINFO: done\r\n",
                            "C:\\构建\\warn-a.txt"},
             path_line_case{"at the very end", "Warnings written to /w.txt", "/w.txt"},
             path_line_case{"the last of two", "Warnings written to /1\nWarnings written to /2\n",
                            "/2"},
             path_line_case{"no such line", "INFO: Building EXE\n", std::nullopt},
             path_line_case{"an empty path", "Warnings written to \nmore\n", std::nullopt},
         }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(warnings_file_path(standard_error), expected);
    }
}

struct entries_case {
    const char* name;
    std::string warnings;
    std::string script;
    path_style style;
    std::vector<std::string> expected;
};

constexpr const char* header =
    "\nThis file lists modules PyInstaller was not able to find. This does not\n"
    "Types of import:\n"
    "* top-level: imported at the top-level - look at these first\n\n"
    "missing module named 'org.python' - imported by copy (optional)\n"
    "excluded module named _frozen_importlib - imported by importlib (optional)\n";

// The parts one after the other.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

TEST(missing_top_level_imports, counts_only_the_scripts_own_top_level_imports) {
    const std::string script = "/home/李/b (1).py";
    const std::string by_script = joined({" - imported by ", script});
    for (const auto& [name, warnings, script_path, style, expected] : {
             entries_case{"the tool's own file",
                          joined({header, "missing module named delayed_missing", by_script,
                                  " (delayed)\nmissing module named cond_missing", by_script,
                                  " (optional)\nmissing module named another", by_script,
                                  " (top-level)\nmissing module named no_such", by_script,
                                  " (top-level)\n"}),
                          script,
                          path_style::posix,
                          {"another", "no_such"}},
             entries_case{
                 "the script among other importers",
                 joined({"missing module named m - imported by os (delayed, conditional), ", script,
                         " (top-level), json (top-level)\n"}),
                 script,
                 path_style::posix,
                 {"m"}},
             entries_case{
                 "several kinds are not top-level alone",
                 joined({"missing module named m", by_script, " (top-level, conditional)\n"}),
                 script,
                 path_style::posix,
                 {}},
             entries_case{"another script's import",
                          "missing module named m - imported by "
                          "/home/李/c.py (top-level)\n",
                          script,
                          path_style::posix,
                          {}},
             entries_case{"a dotted name loses its quotes, a repeat is dropped",
                          joined({"missing module named 'a.b'", by_script,
                                  " (top-level)\r\nmissing module named 'a.b'", by_script,
                                  " (top-level)\r\n"}),
                          script,
                          path_style::posix,
                          {"a.b"}},
             entries_case{"Windows: the path in either case and slash",
                          "missing module named m - imported by C:\\Users\\Li\\Bad.py "
                          "(top-level)\r\n",
                          "c:/users/li/bad.py",
                          path_style::windows,
                          {"m"}},
             entries_case{"POSIX: case counts",
                          "missing module named m - imported by /a/Bad.py (top-level)\n",
                          "/a/bad.py",
                          path_style::posix,
                          {}},
             entries_case{"a folder name with parentheses and a comma",
                          "missing module named no_such_module_xyz - imported by /home/李/报告 "
                          "(最终), v2/s.py (top-level)\n",
                          "/home/李/报告 (最终), v2/s.py",
                          path_style::posix,
                          {"no_such_module_xyz"}},
             entries_case{"that folder among other importers, and not at the top level",
                          "missing module named m - imported by os (delayed, conditional), "
                          "/home/李/报告 (最终), v2/s.py (top-level), json (top-level)\n"
                          "missing module named d - imported by /home/李/报告 (最终), v2/s.py "
                          "(delayed), json (top-level)\n",
                          "/home/李/报告 (最终), v2/s.py",
                          path_style::posix,
                          {"m"}},
             entries_case{"Windows: that folder as the tool writes it",
                          "missing module named m - imported by Z:\\dir\\报告 (最终), "
                          "v2\\s.py (top-level)\r\n",
                          "z:/dir/报告 (最终), v2/s.py",
                          path_style::windows,
                          {"m"}},
             entries_case{"a path that only ends with the script's",
                          "missing module named m - imported by /x/home/李/b (1).py (top-level), "
                          "a/home/李/b (1).py (top-level)\n",
                          script,
                          path_style::posix,
                          {}},
             entries_case{
                 "lines of other forms",
                 joined({"missing module named\nmissing module named ", by_script,
                         " (top-level)\nmissing module named x", by_script,
                         " (top-level\nmissing module named y", by_script, " top-level\n"}),
                 script,
                 path_style::posix,
                 {}},
         }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(missing_top_level_imports(warnings, script_path, style), expected);
    }
}

struct kept_file_case {
    const char* py_file;
    const char* expected;
};

// The tool names its build after the script's file name without the extension, as Python's
// splitext takes it off.
TEST(kept_warnings_file_path, is_in_the_build_folder_named_after_the_script) {
    for (const auto& [py_file, expected] : {
             kept_file_case{"a.py", "build/a/warn-a.txt"},
             kept_file_case{"/home/李/报告 (最终), v2/坏 脚本.pyw",
                            "build/坏 脚本/warn-坏 脚本.txt"},
             kept_file_case{"./-x.py", "build/-x/warn--x.txt"},
             kept_file_case{"dir.d/a.b.py", "build/a.b/warn-a.b.txt"},
             kept_file_case{"noext", "build/noext/warn-noext.txt"},
             kept_file_case{".py", "build/.py/warn-.py.txt"},
             kept_file_case{"..py", "build/..py/warn-..py.txt"},
         }) {
        SCOPED_TRACE(py_file);
        const std::u8string generic =
            path_from_utf8(kept_warnings_file_path(py_file)).generic_u8string();
        EXPECT_EQ(std::string(generic.begin(), generic.end()), expected);
    }
}

TEST(read_warnings_file, reads_a_regular_file_through_its_utf8_path_and_nothing_else) {
    const core_testing::scratch_directory scratch;
    const std::string file = utf8_from_path(scratch.path() / u8"警告 文件.txt");
    const std::string text = std::string("missing module named m\r\n\0\xFF", 26);
    std::ofstream(path_from_utf8(file), std::ios::binary) << text;
    EXPECT_EQ(read_warnings_file(file), text);
    EXPECT_EQ(read_warnings_file(utf8_from_path(scratch.path())), std::nullopt); // a directory
    EXPECT_EQ(read_warnings_file(utf8_from_path(scratch.path() / "none.txt")), std::nullopt);
#ifndef _WIN32
    // A FIFO with no writer would keep an open waiting for ever.
    const std::string fifo = utf8_from_path(scratch.path() / "fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(read_warnings_file(fifo), std::nullopt);
#endif
}

TEST(read_warnings_file, passes_over_a_file_past_the_size_limit) {
    const core_testing::scratch_directory scratch;
    const std::filesystem::path file = scratch.path() / "huge.txt";
    std::ofstream(file, std::ios::binary) << "x";
    std::filesystem::resize_file(file, most_warnings_file_bytes + 1);
    EXPECT_EQ(read_warnings_file(utf8_from_path(file)), std::nullopt);
    std::filesystem::resize_file(file, 3);
    EXPECT_EQ(read_warnings_file(utf8_from_path(file)), std::string("x\0\0", 3));
}

} // namespace
} // namespace exe_packer
