// The stand-in packaging tool of tests/support, set up for one test: first on the search path
// when the test asks for it, its settings cleared, and its record and the bytes it writes to
// standard error in a scratch directory of the test's own. The tool inherits this process's
// environment, so each setting is an environment variable of this process; the search path and
// every setting are as before once the test ends.
#pragma once

#include "contract_cases.h"
#include "test_environment.h"

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace exe_packer::win32::testing {

// The directory that holds the stand-in pyinstaller.exe.
std::filesystem::path stand_in_directory();

class stand_in {
public:
    stand_in();
    stand_in(const stand_in&) = delete;
    stand_in& operator=(const stand_in&) = delete;
    ~stand_in();

    // The search path the test began with.
    [[nodiscard]] const std::wstring& original_search_path() const { return search_path_; }
    // PATH: directories, then the search path the test began with.
    void put_first_on_search_path(std::initializer_list<std::filesystem::path> directories) const;
    // PATH: the stand-in's directory, then the search path the test began with.
    void put_first_on_search_path() const;

    // One of the stand-in's settings (STAND_IN_EXIT, STAND_IN_CRASH, ...), until the test ends
    // or the settings are cleared.
    static void set(const wchar_t* name, const std::wstring& value);
    // Every setting back to its default; the record stays where it is.
    static void clear_settings();
    // What the stand-in writes to its standard error: bytes, repeat times over.
    void write_to_standard_error(const std::string& bytes, int repeat = 1) const;
    // Every setting back to its default, then those that make it behave as a case of the
    // shared contract table says (contract::stand_in_settings).
    void behave_as(const contract::tool_behaviour& tool) const;

    [[nodiscard]] bool ran() const;
    void forget_run() const;
    // The arguments it was started with, its own name first; nullopt when it has not run.
    [[nodiscard]] std::optional<std::vector<std::string>> recorded_arguments() const;

    [[nodiscard]] const std::filesystem::path& scratch() const { return scratch_.path(); }
    // The scratch directory's sub-directory of that name, made if need be.
    [[nodiscard]] std::filesystem::path directory(const wchar_t* name) const;

private:
    scratch_directory scratch_;
    std::filesystem::path record_ = scratch_.path() / L"record.bin";
    std::wstring search_path_ = variable(L"PATH").value_or(L"");
    scoped_variable search_path_variable_{L"PATH", search_path_};
    scoped_variable record_variable_{L"STAND_IN_RECORD", record_.wstring()};
};

} // namespace exe_packer::win32::testing
