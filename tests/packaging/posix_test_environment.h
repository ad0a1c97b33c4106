// What the POSIX tests of the core's platform variants change for a while and put back: an
// environment variable, the locale, a scratch directory.
#pragma once

#include "scoped_variable.h"
#include "scratch_directory.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace exe_packer::core_testing {

using exe_packer::testing::scoped_variable;
using exe_packer::testing::scratch_directory;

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

} // namespace exe_packer::core_testing
