// An environment variable of this process set (or removed) for as long as the object lives,
// and put back as it was: a child inherits it, so the tests hand the tool its settings this way.
#pragma once

#include <optional>
#include <string>

#ifdef _WIN32
#include <vector>
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace exe_packer::testing {

#ifdef _WIN32
inline std::optional<std::wstring> variable(const std::wstring& name) {
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<wchar_t> value(size);
    const DWORD length = GetEnvironmentVariableW(name.c_str(), value.data(), size);
    return std::wstring(value.data(), length);
}

class scoped_variable {
public:
    // value nullopt: the variable is removed for the while.
    scoped_variable(std::wstring name, const std::optional<std::wstring>& value)
        : name_(std::move(name)), saved_(variable(name_)) {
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
#else
class scoped_variable {
public:
    // value nullopt: the variable is removed for the while.
    scoped_variable(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name); old != nullptr) {
            saved_ = old;
        }
        set(value);
    }
    ~scoped_variable() { set(saved_); }
    scoped_variable(const scoped_variable&) = delete;
    scoped_variable& operator=(const scoped_variable&) = delete;
    scoped_variable(scoped_variable&&) = delete;
    scoped_variable& operator=(scoped_variable&&) = delete;

private:
    void set(const std::optional<std::string>& value) const {
        if (value) {
            ::setenv(name_.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> saved_;
};
#endif

} // namespace exe_packer::testing
