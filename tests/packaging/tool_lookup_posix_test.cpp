// The tool looked up on a search path the test lays out: a file without execute permission and
// a directory of the tool's name are passed over, and named in the error when nothing else is
// there, in the user's language.
#include "packaging/system_error.h"
#include "packaging/tool_lookup.h"
#include "posix_test_environment.h"

#include <array>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

namespace fs = std::filesystem;
using core_testing::scoped_locale;
using core_testing::scoped_variable;
using core_testing::scratch_directory;

// Directories of a scratch tree, each holding one kind of thing named "pyinstaller".
class tool_places {
public:
    tool_places() {
        for (const char* name : {"empty", "unrunnable", "directory", "runnable"}) {
            fs::create_directory(dir(name));
        }
        write_script(dir("unrunnable") / "pyinstaller",
                     fs::perms::owner_read | fs::perms::owner_write);
        fs::create_directory(dir("directory") / "pyinstaller");
        write_script(dir("runnable") / "pyinstaller", fs::perms::owner_all);
    }

    [[nodiscard]] fs::path dir(const std::string& name) const { return scratch_.path() / name; }

    // The named directories as a search path, in order; "" stands for an empty entry.
    [[nodiscard]] std::string search_path(const std::vector<std::string>& names) const {
        std::string path;
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (index > 0) {
                path.push_back(':');
            }
            if (!names[index].empty()) {
                path += dir(names[index]).string();
            }
        }
        return path;
    }

private:
    static void write_script(const fs::path& file, fs::perms permissions) {
        std::ofstream(file) << "#!/bin/sh\nexit 0\n";
        fs::permissions(file, permissions);
    }

    scratch_directory scratch_;
};

// The description find_tool fails with, or nothing when it finds the tool.
std::optional<std::string> lookup_failure_text() {
    try {
        static_cast<void>(find_tool("pyinstaller"));
        return std::nullopt;
    } catch (const tool_start_failure& failure) {
        return failure.what();
    }
}

// The code and cause find_tool fails with: only "nothing of that name" means the tool is still
// to be installed.
void expect_failure_code(system_error_code code) {
    try {
        static_cast<void>(find_tool("pyinstaller"));
        ADD_FAILURE() << "the tool was found";
    } catch (const tool_start_failure& failure) {
        EXPECT_EQ(failure.code(), code);
        EXPECT_EQ(failure.cause(), code == ENOENT ? start_failure_cause::not_on_search_path
                                                  : start_failure_cause::other);
    }
}

struct lookup_case {
    const char* name;
    std::vector<std::string> search_path; // directories of tool_places
    std::string found_in;                 // empty: the lookup fails
    int error;                            // the failure's errno value
};

void PrintTo(const lookup_case& c, std::ostream* os) {
    *os << c.name;
}

class find_tool_on : public ::testing::TestWithParam<lookup_case> {};

TEST_P(find_tool_on, the_search_path_the_test_laid_out) {
    const tool_places places;
    const scoped_variable path("PATH", places.search_path(GetParam().search_path));
    if (!GetParam().found_in.empty()) {
        EXPECT_EQ(find_tool("pyinstaller"),
                  (places.dir(GetParam().found_in) / "pyinstaller").string());
        return;
    }
    EXPECT_EQ(lookup_failure_text(), system_description(GetParam().error));
    expect_failure_code(GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    cases, find_tool_on,
    ::testing::Values(
        lookup_case{"nothing_of_that_name", {"empty"}, "", ENOENT},
        lookup_case{"an_empty_search_path", {}, "", ENOENT},
        lookup_case{"only_a_file_without_execute_permission", {"unrunnable"}, "", EACCES},
        lookup_case{"only_a_directory", {"directory", "empty"}, "", EACCES},
        lookup_case{
            "unrunnable_ones_first", {"unrunnable", "directory", "runnable"}, "runnable", 0},
        lookup_case{
            "the_first_runnable_one_wins", {"empty", "runnable", "unrunnable"}, "runnable", 0},
        lookup_case{"empty_entries_are_passed_over", {"", "runnable", ""}, "runnable", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(find_tool, never_takes_the_working_directory) {
    const tool_places places;
    // An empty entry and "." both mean the working directory, which holds a runnable tool.
    const fs::path saved = fs::current_path();
    fs::current_path(places.dir("runnable"));
    const scoped_variable path("PATH", std::string(":."));
    EXPECT_EQ(lookup_failure_text(), system_description(ENOENT));
    fs::current_path(saved);
}

TEST(find_tool, says_what_is_missing_in_the_users_language) {
    const tool_places places;
    for (const char* locale : {"zh_CN.UTF-8", "zh_CN.GB18030"}) {
        SCOPED_TRACE(locale);
        const scoped_locale in(locale);
        struct failure_case {
            std::string search_path;
            const char* description;
        };
        const std::array cases{failure_case{places.search_path({"empty"}), "没有那个文件或目录"},
                               failure_case{places.search_path({"directory"}), "权限不够"}};
        for (const auto& c : cases) {
            const scoped_variable path("PATH", c.search_path);
            EXPECT_EQ(lookup_failure_text(), c.description);
        }
    }
}

struct probe_case {
    const char* name;
    std::string entry; // under tool_places: directory / name
    file_kind expected;
};

void PrintTo(const probe_case& c, std::ostream* os) {
    *os << c.name;
}

class probe : public ::testing::TestWithParam<probe_case> {};

TEST_P(probe, tells_runnable_files_from_everything_else) {
    const tool_places places;
    EXPECT_EQ(probe_file((places.dir("") / GetParam().entry).string()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    cases, probe,
    ::testing::Values(probe_case{"missing", "empty/pyinstaller", file_kind::missing},
                      probe_case{"unrunnable_file", "unrunnable/pyinstaller", file_kind::other},
                      probe_case{"directory", "directory/pyinstaller", file_kind::other},
                      probe_case{"runnable_file", "runnable/pyinstaller",
                                 file_kind::runnable_file}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace exe_packer
