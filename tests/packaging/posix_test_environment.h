// What the POSIX tests of the core's platform variants change for a while and put back: an
// environment variable, the locale, a scratch directory.
#pragma once

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace exe_packer::core_testing {

class scoped_variable {
public:
    // value empty: the variable is removed for the while.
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

// The whole locale of the process, as a program in that locale has it. The language list in
// LANGUAGE, which the C library would prefer to the locale's language, is set aside meanwhile.
class scoped_locale {
public:
    explicit scoped_locale(const char* name)
        : saved_(std::setlocale(LC_ALL, nullptr)), language_("LANGUAGE", std::nullopt) {
        if (std::setlocale(LC_ALL, name) == nullptr) {
            throw std::runtime_error(std::string("the locale ") + name +
                                     " is missing: scripts/setup.sh makes it");
        }
    }
    ~scoped_locale() { std::setlocale(LC_ALL, saved_.c_str()); }
    scoped_locale(const scoped_locale&) = delete;
    scoped_locale& operator=(const scoped_locale&) = delete;
    scoped_locale(scoped_locale&&) = delete;
    scoped_locale& operator=(scoped_locale&&) = delete;

private:
    std::string saved_;
    scoped_variable language_;
};

// A fresh directory, removed with everything in it when the object goes.
class scratch_directory {
public:
    scratch_directory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "core-test-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern;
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
    std::filesystem::path path_;
};

} // namespace exe_packer::core_testing
