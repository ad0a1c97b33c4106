// The tool is looked up in the search path's absolute entries only, first match wins, and a
// directory or unrunnable file of that name is passed over but remembered for the error.
#include "packaging/search_path.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

// Answers from a map and writes down the paths it was asked for, in order. Paths are matched as
// exact strings, and one that is not in the map counts as missing.
struct fake_file_system {
    std::map<std::string, file_kind> files;
    std::vector<std::string> probed;

    // The returned function holds a pointer to this object, so the object must outlive it and stay
    // where it is.
    file_probe probe() {
        return [this](const std::string& path) {
            probed.push_back(path);
            const auto found = files.find(path);
            return found == files.end() ? file_kind::missing : found->second;
        };
    }
};

TEST(posix_search_path, first_runnable_match_in_order_wins) {
    fake_file_system fs;
    // The first directory holds the name as something that cannot be run, so the search goes on.
    // The second entry ends in a slash, which must not be doubled in the result, and it wins over
    // the third, which would match too.
    fs.files = {{"/opt/tool/bin/pyinstaller", file_kind::other},
                {"/usr/local/bin/pyinstaller", file_kind::runnable_file},
                {"/usr/bin/pyinstaller", file_kind::runnable_file}};
    const auto found = find_on_search_path("pyinstaller", "/opt/tool/bin:/usr/local/bin/:/usr/bin",
                                           posix_search_path_rules(), fs.probe());
    EXPECT_EQ(found.failure, lookup_failure::none);
    EXPECT_EQ(found.path, "/usr/local/bin/pyinstaller");
}

TEST(posix_search_path, never_resolves_against_the_working_directory) {
    fake_file_system fs;
    // The map holds the tool under the names that careless joining would produce, so a lookup
    // there would succeed and show up.
    fs.files = {{"pyinstaller", file_kind::runnable_file},
                {"./pyinstaller", file_kind::runnable_file},
                {"bin/pyinstaller", file_kind::runnable_file}};
    // Empty entries (leading, doubled, trailing) and "." or relative ones all mean the working
    // directory or somewhere under it.
    const auto found =
        find_on_search_path("pyinstaller", ":.::bin:", posix_search_path_rules(), fs.probe());
    EXPECT_EQ(found.failure, lookup_failure::not_found);
    // Stronger than the failure above: the entries are skipped before a single path is built from
    // them.
    EXPECT_TRUE(fs.probed.empty());
}

TEST(posix_search_path, tells_missing_from_unrunnable) {
    fake_file_system fs;
    // An empty search path has no entry to look in and reports the same failure as one whose
    // directories lack the tool.
    EXPECT_EQ(find_on_search_path("pyinstaller", "", posix_search_path_rules(), fs.probe()).failure,
              lookup_failure::not_found);
    EXPECT_EQ(
        find_on_search_path("pyinstaller", "/a:/b", posix_search_path_rules(), fs.probe()).failure,
        lookup_failure::not_found);
    fs.files = {{"/b/pyinstaller", file_kind::other}};
    const auto found =
        find_on_search_path("pyinstaller", "/a:/b", posix_search_path_rules(), fs.probe());
    EXPECT_EQ(found.failure, lookup_failure::not_runnable);
    // The file in /b changes the reason for the failure but is not handed out as a result.
    EXPECT_TRUE(found.path.empty());
}

TEST(windows_search_path, only_com_and_exe_in_absolute_entries) {
    fake_file_system fs;
    // The batch file and the file without an extension are marked runnable, so it is their names
    // that rule them out.
    fs.files = {{"C:\\Tools\\pyinstaller.bat", file_kind::runnable_file},
                {"C:\\Tools\\pyinstaller", file_kind::runnable_file},
                {"D:\\Python 3\\Scripts\\pyinstaller.exe", file_kind::runnable_file}};
    // The first three entries are not absolute: a plain name, a path without a drive, and a drive
    // without a root, which depends on that drive's current directory. The quotes around the last
    // entry are taken off before it is joined.
    const auto found = find_on_search_path(
        "pyinstaller", "Scripts;\\rooted;C:relative;C:\\Tools;\"D:\\Python 3\\Scripts\"",
        windows_search_path_rules(), fs.probe());
    EXPECT_EQ(found.failure, lookup_failure::none);
    EXPECT_EQ(found.path, "D:\\Python 3\\Scripts\\pyinstaller.exe");
    // Within a directory .com is tried before .exe, and a directory is finished before the next
    // one begins.
    EXPECT_EQ(fs.probed,
              (std::vector<std::string>{"C:\\Tools\\pyinstaller.com", "C:\\Tools\\pyinstaller.exe",
                                        "D:\\Python 3\\Scripts\\pyinstaller.com",
                                        "D:\\Python 3\\Scripts\\pyinstaller.exe"}));
}

TEST(windows_search_path, accepts_unc_and_forward_slashes) {
    fake_file_system fs;
    // A share has no drive letter and still counts as absolute.
    fs.files = {{"\\\\server\\share\\bin\\pyinstaller.exe", file_kind::runnable_file}};
    const auto found = find_on_search_path("pyinstaller", "c:/python/;\\\\server\\share\\bin",
                                           windows_search_path_rules(), fs.probe());
    EXPECT_EQ(found.path, "\\\\server\\share\\bin\\pyinstaller.exe");
    // The entry keeps its lower-case drive and its slashes, and the one at its end serves as the
    // separator.
    EXPECT_EQ(fs.probed.front(), "c:/python/pyinstaller.com");
}

} // namespace
} // namespace exe_packer
