// Scratch directories, environment variables, files and the system's own texts, for one test.
#pragma once

#include "scoped_variable.h"
#include "scratch_directory.h"

#include <filesystem>
#include <optional>
#include <string>

namespace exe_packer::win32::testing {

using exe_packer::testing::scoped_variable;
using exe_packer::testing::scratch_directory;
using exe_packer::testing::variable;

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
