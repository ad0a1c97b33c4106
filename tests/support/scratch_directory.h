// A fresh directory under the temporary directory for one test, removed with everything in it
// when the object goes: the one the suites of every platform use.
#pragma once

#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <string>
#include <windows.h>
#else
#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace exe_packer::testing {

class scratch_directory {
public:
    scratch_directory() : path_(make()) {}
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
    static std::filesystem::path make() {
#ifdef _WIN32
        // Wine has no mkdtemp: the process id and a count name it, and one left behind by an
        // earlier process of the same id is removed first.
        static unsigned made = 0;
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     (L"exe-packer-test-" + std::to_wstring(GetCurrentProcessId()) +
                                      L"-" + std::to_wstring(++made));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path;
#else
        std::string pattern = std::filesystem::temp_directory_path() / "exe-packer-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        return pattern;
#endif
    }

    std::filesystem::path path_;
};

} // namespace exe_packer::testing
