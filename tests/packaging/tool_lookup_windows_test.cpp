// The tool looked up on a search path the test lays out: only .com and .exe files count, a
// directory of such a name is passed over, and the error names what was missing.
#include "packaging/system_error.h"
#include "packaging/tool_lookup.h"
#include "windows_test_environment.h"

#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace exe_packer {
namespace {

namespace fs = std::filesystem;
using core_testing::scoped_variable;
using core_testing::scratch_directory;

std::string utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Directories of a scratch tree, each holding one kind of thing named like the tool.
class tool_places {
public:
    tool_places() {
        for (const wchar_t* name :
             {L"empty", L"directory", L"batch", L"runnable", L"com", L"工具 目录"}) {
            fs::create_directory(dir(name));
        }
        fs::create_directory(dir(L"directory") / L"pyinstaller.exe");
        write(dir(L"batch") / L"pyinstaller.bat");
        write(dir(L"batch") / L"pyinstaller");
        write(dir(L"runnable") / L"pyinstaller.exe");
        write(dir(L"com") / L"pyinstaller.exe");
        write(dir(L"com") / L"pyinstaller.com");
        write(dir(L"工具 目录") / L"pyinstaller.exe");
    }

    [[nodiscard]] fs::path dir(const std::wstring& name) const { return scratch_.path() / name; }

    // The named directories as a search path, in order; a name in quotes stands in quotes.
    [[nodiscard]] std::wstring search_path(const std::vector<std::wstring>& names) const {
        std::wstring path;
        for (std::size_t index = 0; index < names.size(); ++index) {
            if (index > 0) {
                path.push_back(L';');
            }
            const std::wstring& name = names[index];
            if (name.starts_with(L'"')) {
                path += L'"' + dir(name.substr(1, name.size() - 2)).wstring() + L'"';
            } else {
                path += dir(name).wstring();
            }
        }
        return path;
    }

private:
    static void write(const fs::path& file) { std::ofstream(file) << "not run by this test\r\n"; }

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
        EXPECT_EQ(failure.cause(), code == ERROR_FILE_NOT_FOUND
                                       ? start_failure_cause::not_on_search_path
                                       : start_failure_cause::other);
    }
}

struct lookup_case {
    const char* name;
    std::vector<std::wstring> search_path; // directories of tool_places
    std::wstring found;                    // under the scratch tree; empty: the lookup fails
    DWORD error;
};

void PrintTo(const lookup_case& c, std::ostream* os) {
    *os << c.name;
}

class find_tool_on : public ::testing::TestWithParam<lookup_case> {};

TEST_P(find_tool_on, the_search_path_the_test_laid_out) {
    const tool_places places;
    const scoped_variable path(L"PATH", places.search_path(GetParam().search_path));
    if (!GetParam().found.empty()) {
        EXPECT_EQ(find_tool("pyinstaller"), utf8(places.dir(GetParam().found)));
        return;
    }
    EXPECT_EQ(lookup_failure_text(), system_description(GetParam().error));
    expect_failure_code(GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    cases, find_tool_on,
    ::testing::Values(
        lookup_case{"nothing_of_that_name", {L"empty"}, L"", ERROR_FILE_NOT_FOUND},
        lookup_case{"only_a_directory", {L"directory", L"empty"}, L"", ERROR_ACCESS_DENIED},
        lookup_case{"only_a_batch_file_and_a_bare_name", {L"batch"}, L"", ERROR_FILE_NOT_FOUND},
        lookup_case{
            "a_directory_first", {L"directory", L"runnable"}, L"runnable\\pyinstaller.exe", 0},
        lookup_case{"com_before_exe", {L"com", L"runnable"}, L"com\\pyinstaller.com", 0},
        lookup_case{
            "an_entry_in_quotes", {L"empty", L"\"runnable\""}, L"runnable\\pyinstaller.exe", 0},
        lookup_case{"a_chinese_directory_with_a_space",
                    {L"batch", L"工具 目录"},
                    L"工具 目录\\pyinstaller.exe",
                    0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(find_tool, without_a_search_path_finds_nothing) {
    const scoped_variable path(L"PATH", std::nullopt);
    EXPECT_EQ(lookup_failure_text(), system_description(ERROR_FILE_NOT_FOUND));
}

TEST(probe_file, tells_files_from_directories_and_nothing) {
    const tool_places places;
    EXPECT_EQ(probe_file(utf8(places.dir(L"empty") / L"pyinstaller.exe")), file_kind::missing);
    EXPECT_EQ(probe_file(utf8(places.dir(L"directory") / L"pyinstaller.exe")), file_kind::other);
    EXPECT_EQ(probe_file(utf8(places.dir(L"工具 目录") / L"pyinstaller.exe")),
              file_kind::runnable_file);
}

} // namespace
} // namespace exe_packer
