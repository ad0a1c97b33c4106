#include "stand_in.h"

#include "platform/text_conversion.h"
#include "ui_driver.h"

#include <string_view>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

// The argument vector the stand-in recorded: each argument followed by a NUL.
std::vector<std::string> split_record(const std::string& record) {
    std::vector<std::string> arguments;
    std::string current;
    for (const char c : record) {
        // NUL ends an argument rather than separating two: "a\0\0" gives "a" and an empty
        // argument, and bytes after the last NUL are dropped.
        if (c == '\0') {
            arguments.push_back(std::move(current));
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    return arguments;
}

} // namespace

std::filesystem::path stand_in_directory() {
    return native_path(EXE_PACKER_STAND_IN_DIR);
}

stand_in::stand_in() {
    clear_settings();
}

stand_in::~stand_in() {
    clear_settings();
}

void stand_in::put_first_on_search_path(
    std::initializer_list<std::filesystem::path> directories) const {
    std::wstring path;
    for (const auto& directory : directories) {
        path += directory.wstring() + L";";
    }
    // Built on the saved path, not the current PATH, so a second call replaces the first one's
    // directories.
    SetEnvironmentVariableW(L"PATH", (path + search_path_).c_str());
}

void stand_in::put_first_on_search_path() const {
    put_first_on_search_path({stand_in_directory()});
}

void stand_in::set(const wchar_t* name, const std::wstring& value) {
    SetEnvironmentVariableW(name, value.c_str());
}

void stand_in::clear_settings() {
    // Every variable the stand-in reads, but its record, which stays where it is.
    for (const std::string_view name : contract::stand_in_variables) {
        // The member initialisers set this variable before the constructor's body gets here;
        // clearing it would lose the record's path.
        if (name != "STAND_IN_RECORD") {
            SetEnvironmentVariableW(std::wstring(name.begin(), name.end()).c_str(), nullptr);
        }
    }
}

void stand_in::write_to_standard_error(const std::string& bytes, int repeat) const {
    const auto file = scratch_.path() / L"stderr.bin";
    write_file(file, bytes);
    set(L"STAND_IN_STDERR", file.wstring());
    set(L"STAND_IN_STDERR_REPEAT", std::to_wstring(repeat));
}

void stand_in::behave_as(const contract::tool_behaviour& tool) const {
    // Without this, settings of an earlier case would carry over into this one.
    clear_settings();
    const contract::stand_in_files files =
        contract::stand_in_files_in(to_utf8(scratch_.path().wstring()) + "\\");
    for (const contract::file_to_write& input : contract::stand_in_inputs(tool, files)) {
        write_file(to_utf16(input.path), input.bytes);
    }
    for (const contract::environment_setting& setting : contract::stand_in_settings(tool, files)) {
        set(to_utf16(setting.name).c_str(), to_utf16(setting.value));
    }
}

bool stand_in::ran() const {
    return std::filesystem::exists(record_);
}

void stand_in::forget_run() const {
    std::filesystem::remove(record_);
}

std::optional<std::vector<std::string>> stand_in::recorded_arguments() const {
    const auto bytes = read_file(record_);
    if (!bytes) {
        return std::nullopt;
    }
    return split_record(*bytes);
}

std::filesystem::path stand_in::directory(const wchar_t* name) const {
    auto path = scratch_.path() / name;
    std::filesystem::create_directories(path);
    return path;
}

} // namespace exe_packer::win32::testing
