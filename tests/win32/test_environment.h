// Scratch directories, environment variables, files and the system's own texts, for one test.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace exe_packer::win32::testing {

// A fresh directory under the temporary directory, removed with everything in it.
class scratch_directory {
public:
    scratch_directory();
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;
    ~scratch_directory();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Sets (or with nullopt removes) an environment variable of this process, which the child
// inherits, and puts the old value back.
class scoped_variable {
public:
    scoped_variable(std::wstring name, const std::optional<std::wstring>& value);
    scoped_variable(const scoped_variable&) = delete;
    scoped_variable& operator=(const scoped_variable&) = delete;
    ~scoped_variable();

private:
    std::wstring name_;
    std::optional<std::wstring> old_;
};

std::optional<std::wstring> variable(const std::wstring& name);

// The system's own text for an error code, without its trailing line end: what a box that
// reports that error must show. A text that names its file as "%1" names file instead, when
// one is given.
std::wstring system_text(unsigned long code, const std::wstring& file = {});

// The box of a tool that could not be started: 发生错误： and the tool's name before the
// system's text for code.
std::wstring failed_start_text(unsigned long code, const std::wstring& file = {});

// The same for a tool that is not on the search path at all, with the line on how to install it.
std::wstring missing_tool_text();

void write_file(const std::filesystem::path& path, const std::string& bytes);
std::optional<std::string> read_file(const std::filesystem::path& path);

} // namespace exe_packer::win32::testing
