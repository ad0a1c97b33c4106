// What the tool's warnings file says about the new program: the line naming the file, the
// entries whose importer is the script itself at its top level, paths compared as each
// platform compares them, and the file read, as a stream of any size, only when it is a regular
// file.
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

// One pair of paths with the answer expected under both styles. The style is an argument of
// same_path, not a build setting, so the Windows answers are checked on POSIX too, and the other
// way round.
struct same_path_case {
    const char* a;
    const char* b;
    bool posix;
    bool windows;
};

TEST(same_path, compares_as_the_platform_does) {
    // The Windows style takes letters that differ in case and the two kinds of slash as equal, so
    // C:\Users\Li\b.py matches c:/users/li/B.PY, while POSIX calls for the same text. The .pyw and
    // .p rows catch a comparison that stops at the end of the shorter path. Two empty paths are
    // equal under both styles.
    for (const auto& [a, b, posix, windows] : {
             same_path_case{"/a/b.py", "/a/b.py", true, true},
             same_path_case{R"(C:\Users\Li\b.py)", "c:/users/li/B.PY", false, true},
             same_path_case{"/a/b.py", "/a/b.pyw", false, false},
             same_path_case{"/a/b.py", "/a/b.p", false, false},
             same_path_case{"C:\\脚本\\坏.py", "c:/脚本/坏.py", false, true},
             same_path_case{"C:\\脚本\\坏.py", "C:\\脚本\\好.py", false, false},
             same_path_case{"", "", true, true},
         }) {
        // One operand has to be a std::string, since two C strings cannot be joined with +.
        SCOPED_TRACE(std::string(a) + " | " + b);
        EXPECT_EQ(same_path(a, b, path_style::posix), posix);
        EXPECT_EQ(same_path(a, b, path_style::windows), windows);
    }
}

// A whole standard error report and the path to be found in it; nullopt stands for a report that
// names none.
struct path_line_case {
    const char* name;
    std::string standard_error;
    std::optional<std::string> expected;
};

// The path runs from just after "Warnings written to " to the first CR or LF, less the blanks at
// its end. "/b/warn a.txt  \t\r\n" thus gives "/b/warn a.txt", keeping the blank inside the name.
// A second blank before the path stays, as it may belong to the name. If nothing is left the
// result is nullopt, and of two such lines the later one counts.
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
             // Old Mac line ends: the path ends at the CR, not at the report's end.
             path_line_case{"lone CR line ends",
                            "INFO: Warnings written to /b/warn-a.txt\rINFO: done\r",
                            "/b/warn-a.txt"},
             path_line_case{"blanks after the path", "Warnings written to /b/warn a.txt  \t\r\n",
                            "/b/warn a.txt"},
             path_line_case{"blanks before the path are the path's",
                            "Warnings written to  /b/warn.txt\n", " /b/warn.txt"},
             path_line_case{"only blanks", "Warnings written to  \t\n", std::nullopt},
         }) {
        SCOPED_TRACE(name);
        // Both sides are optionals, so an empty string returned in place of nullopt fails the rows
        // that expect no path.
        EXPECT_EQ(warnings_file_path(standard_error), expected);
    }
}

// A warnings text, the script asked about, the style its path is compared in, and the module names
// expected in the order the file lists them.
struct entries_case {
    const char* name;
    std::string warnings;
    std::string script;
    path_style style;
    std::vector<std::string> expected;
};

// Ends with two entries that must not be counted: one whose importer is not the script, and one
// that begins with "excluded" instead of "missing". The row that puts this text first expects no
// name from it.
constexpr const char* header =
    "\nThis file lists modules PyInstaller was not able to find. This does not\n"
    "Types of import:\n"
    "* top-level: imported at the top-level - look at these first\n\n"
    "missing module named 'org.python' - imported by copy (optional)\n"
    "excluded module named _frozen_importlib - imported by importlib (optional)\n";

// The parts one after the other.
std::string joined(std::initializer_list<std::string_view> parts) {
    // The parts are views and own nothing, so the strings behind them must last until the call
    // returns. That holds for the literals and the named strings passed here.
    std::string text;
    for (const std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

TEST(missing_top_level_imports, counts_only_the_scripts_own_top_level_imports) {
    // The blank and the parentheses in this name are deliberate: a parser that took the first " ("
    // as the start of the import kind would cut the path at "/home/李/b".
    const std::string script = "/home/李/b (1).py";
    // Stands between the module name and the kind in an entry, so a row spells out just those two
    // parts.
    const std::string by_script = joined({" - imported by ", script});
    // An entry counts when the script is one of its importers and the parentheses right after that
    // importer hold "top-level" alone; "(top-level, conditional)" does not count. Importers are
    // separated by ", ", which the script's own path may contain, as "/home/李/报告 (最终), v2/s.py"
    // does, so cutting at commas would lose it. The path must also begin where an importer begins:
    // "/x/home/李/b (1).py" ends with the script's path but is another file.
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
             entries_case{"lone CR line ends",
                          joined({"\rmissing module named a", by_script,
                                  " (top-level)\rmissing module named b", by_script,
                                  " (delayed)\rmissing module named c", by_script, " (top-level)"}),
                          script,
                          path_style::posix,
                          {"a", "c"}},
         }) {
        SCOPED_TRACE(name);
        // Comparing vectors checks order and repeats as well as names: 'a.b' listed twice must
        // come back as one a.b without quotes. Malformed entries, such as one lacking its closing
        // parenthesis, give an empty vector.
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
    // The script's folder is dropped and the stem used twice: "dir.d/a.b.py" becomes "a.b.py",
    // then "a.b", then "build/a.b/warn-a.b.txt". Only the last extension goes, and dots that begin
    // a name start no extension, so ".py" and "..py" stay whole. The result is relative, so it
    // depends on the current directory.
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
        // The generic form has forward slashes on Windows too, so one expected text serves both
        // platforms.
        const std::u8string generic =
            path_from_utf8(kept_warnings_file_path(py_file)).generic_u8string();
        // A u8string holds char8_t and does not compare with a plain string, so its bytes are
        // copied into one.
        EXPECT_EQ(std::string(generic.begin(), generic.end()), expected);
    }
}

// Every line the reader hands over from a file written as given.
std::vector<std::string> lines_read(const std::filesystem::path& file, std::string_view bytes,
                                    std::string_view wanted_start = {}) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the reader opens it. Binary mode keeps Windows from turning LF into CR LF, and
    // truncation clears what an earlier call left in the same file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    std::vector<std::string> lines;
    // Success is checked here for every caller, the empty file included. The lines are copied into
    // strings, so they do not depend on the reader's memory after the callback returns.
    EXPECT_TRUE(read_warnings_lines(utf8_from_path(file), wanted_start,
                                    [&](std::string_view line) { lines.emplace_back(line); }));
    return lines;
}

TEST(read_warnings_lines, reads_a_regular_file_through_its_utf8_path_and_nothing_else) {
    const core_testing::scratch_directory scratch;
    // The u8 literal makes the name UTF-8 whatever the system's encoding; a plain literal would be
    // read in the system code page on Windows.
    const std::filesystem::path file = scratch.path() / u8"警告 文件.txt";
    // The length is given because a C string would end at the NUL: 22 bytes of text, CR LF, then
    // NUL and 0xFF make 26.
    const std::string text = std::string("missing module named m\r\n\0\xFF", 26);
    EXPECT_EQ(lines_read(file, text),
              (std::vector<std::string>{"missing module named m", std::string("\0\xFF", 2)}));
    // Refused files are checked twice over: the call must return false, and this callback fails
    // the test if it runs at all.
    const auto no_line = [](std::string_view) { ADD_FAILURE() << "a line was handed over"; };
    EXPECT_FALSE(read_warnings_lines(utf8_from_path(scratch.path()), {}, no_line)); // a directory
    EXPECT_FALSE(read_warnings_lines(utf8_from_path(scratch.path() / "none.txt"), {}, no_line));
#ifndef _WIN32
    // A FIFO with no writer would keep an open waiting for ever, and /dev/zero a read.
    const std::string fifo = utf8_from_path(scratch.path() / "fifo");
    // Stops the test if the FIFO was not made; otherwise the next check would pass merely because
    // no such file exists.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(read_warnings_lines(fifo, {}, no_line));
    EXPECT_FALSE(read_warnings_lines("/dev/zero", {}, no_line));
#endif
}

// LF, CR LF and a lone CR each end one line, also where a read of the file ends between the CR
// and the LF, or inside a line.
TEST(read_warnings_lines, ends_lines_as_the_tool_may_write_them) {
    const core_testing::scratch_directory scratch;
    const std::filesystem::path file = scratch.path() / "warn.txt";
    EXPECT_EQ(lines_read(file, "a\nb\r\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // After "a" and its CR come CR LF, LF and CR, three empty lines, and then "b". The CR that
    // ends "b" starts no further line.
    EXPECT_EQ(lines_read(file, "a\r\r\n\n\rb\r"), (std::vector<std::string>{"a", "", "", "", "b"}));
    // An empty file is read successfully and has no lines, not one empty line.
    EXPECT_EQ(lines_read(file, ""), std::vector<std::string>{});
    // One byte short of a read, so the CR is the last byte of the first read and the LF the first
    // of the second. A reader that forgot the CR would hand over an extra empty line before "y".
    const std::string to_the_block_end(warnings_read_bytes - 1, 'x');
    EXPECT_EQ(lines_read(file, to_the_block_end + "\r\ny\n"),
              (std::vector<std::string>{to_the_block_end, "y"}));
    // With one more x the text fills the first read exactly, and its CR LF opens the second.
    EXPECT_EQ(lines_read(file, to_the_block_end + "x\r\ny"),
              (std::vector<std::string>{to_the_block_end + "x", "y"}));
    // Starting after "a" and its CR, this line reaches into a fourth read, so its pieces have to
    // be joined across several reads.
    const std::string over_blocks(3 * warnings_read_bytes + 5, 'z');
    EXPECT_EQ(lines_read(file, "a\r" + over_blocks + "\rb"),
              (std::vector<std::string>{"a", over_blocks, "b"}));
}

// Only the lines that begin as asked are handed over, also when the beginning is cut by the
// end of a read.
TEST(read_warnings_lines, hands_over_only_the_wanted_lines) {
    const core_testing::scratch_directory scratch;
    const std::filesystem::path file = scratch.path() / "warn.txt";
    // These dots and the LF leave four bytes of the first read, which take "miss"; "ing x" comes
    // with the second. The start must therefore be matched across the two.
    const std::string padding(warnings_read_bytes - 5, '.');
    EXPECT_EQ(lines_read(file, padding + "\nmissing x\nmissed\nmiss\nmissing y", "missing "),
              (std::vector<std::string>{"missing x", "missing y"}));
    // The wanted start ends in a blank, so a line that stops one byte short of it does not match.
    EXPECT_EQ(lines_read(file, "missing\n", "missing "), std::vector<std::string>{});
}

// A file of any size is read to its end: a real entry is found before and after 64 MiB of
// others (once more than the reader took), and the line ends of the file are its own.
TEST(missing_top_level_imports_in_file, reads_a_large_file_whole) {
    const core_testing::scratch_directory scratch;
    const std::filesystem::path file = scratch.path() / "warn-b.txt";
    const std::string script = "/home/李/b.py";
    // Ends in a lone CR, like the first entry, so a reader that split at LF alone would see one
    // huge line. Its importer is another file, so it never counts.
    const std::string other = "missing module named other - imported by /x.py (top-level)\r";
    {
        std::ofstream out(file, std::ios::binary);
        out << "missing module named first - imported by " << script << " (top-level)\r";
        std::string block;
        while (block.size() < std::size_t{1024} * 1024) {
            block += other;
        }
        // Counts from 0 to 64 inclusive, which is 65 blocks of at least 1 MiB, so the size check
        // below holds strictly.
        for (int mebibyte = 0; mebibyte <= 64; ++mebibyte) {
            out << block;
        }
        // No line end follows, so this entry is found only if the reader hands over what is left
        // at the end of the file.
        out << "missing module named last - imported by " << script << " (top-level)";
    }
    // Stops here if the writes fell short, for instance on a full disk, since the search below
    // would then prove nothing about large files.
    ASSERT_GT(std::filesystem::file_size(file), std::uintmax_t{64} * 1024 * 1024);
    EXPECT_EQ(missing_top_level_imports_in_file(utf8_from_path(file), script, path_style::posix),
              (std::vector<std::string>{"first", "last"}));
    // A directory cannot be read as a warnings file and gives an empty list, the same answer as a
    // file without matching entries; the caller cannot tell the two apart from the result.
    EXPECT_EQ(missing_top_level_imports_in_file(utf8_from_path(scratch.path()), script,
                                                path_style::posix),
              std::vector<std::string>{});
}

} // namespace
} // namespace exe_packer
