// What the Windows tests of the core's platform variants change for a while and put back: an
// environment variable, a scratch directory.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <windows.h>

namespace exe_packer::core_testing {

inline std::optional<std::wstring> variable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

class scoped_variable {
public:
    // value empty: the variable is removed for the while.
    scoped_variable(const wchar_t* name, const std::optional<std::wstring>& value)
        : name_(name), saved_(variable(name)) {
        set(value);
    }
    ~scoped_variable() { set(saved_); }
    scoped_variable(const scoped_variable&) = delete;
    scoped_variable& operator=(const scoped_variable&) = delete;
    scoped_variable(scoped_variable&&) = delete;
    scoped_variable& operator=(scoped_variable&&) = delete;

private:
    void set(const std::optional<std::wstring>& value) const {
        SetEnvironmentVariableW(name_.c_str(), value ? value->c_str() : nullptr);
    }

    std::wstring name_;
    std::optional<std::wstring> saved_;
};

// A fresh directory, removed with everything in it when the object goes.
class scratch_directory {
public:
    scratch_directory()
        : path_(std::filesystem::temp_directory_path() /
                (L"core-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(++made_))) {
        std::filesystem::remove_all(path_); // left behind by an earlier process of this id
        std::filesystem::create_directories(path_);
    }
    ~scratch_directory() {
        std::error_code ignored; // a scratch directory left behind is no test's failure
        std::filesystem::remove_all(path_, ignored);
    }
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;
    scratch_directory(scratch_directory&&) = delete;
    scratch_directory& operator=(scratch_directory&&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    static inline unsigned made_ = 0;
    std::filesystem::path path_;
};

} // namespace exe_packer::core_testing
