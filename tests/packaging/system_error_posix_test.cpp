// The C library's description of an errno value, in the locale's language, always as UTF-8:
// the same words in a UTF-8 and in a GB18030 locale.
#include "packaging/system_error.h"
#include "packaging/text_decoding.h"
#include "posix_test_environment.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace exe_packer {
namespace {

using core_testing::scoped_locale;

// Each table row switches the process to a locale, asks system_description for an errno value and
// compares the answer byte for byte with UTF-8 text; the exception from start_failure must carry
// the same bytes. Two separate tests cover a number without a message and the optional file
// argument. The locale guard has to exist before the call, because the C library picks the
// language and encoding of its messages from the current locale.
struct description_case {
    const char* name;
    const char* locale;
    int code;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// description_case.
void PrintTo(const description_case& c, std::ostream* os) {
    *os << c.name;
}

class system_description_in : public ::testing::TestWithParam<description_case> {};

TEST_P(system_description_in, the_locales_language_as_utf8) {
    const scoped_locale locale(GetParam().locale);
    const std::string description = system_description(GetParam().code);
    EXPECT_EQ(description, GetParam().expected);
    // What the box of a failed start says, in the same words.
    EXPECT_STREQ(start_failure(GetParam().code).what(), GetParam().expected);
}

// Row names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    cases, system_description_in,
    ::testing::Values(
        description_case{"c_utf8_not_found", "C.UTF-8", ENOENT, "No such file or directory"},
        description_case{"c_not_found", "C", ENOENT, "No such file or directory"},
        description_case{"c_utf8_denied", "C.UTF-8", EACCES, "Permission denied"},
        description_case{"zh_cn_utf8_not_found", "zh_CN.UTF-8", ENOENT, "没有那个文件或目录"},
        description_case{"zh_cn_gb18030_not_found", "zh_CN.GB18030", ENOENT, "没有那个文件或目录"},
        description_case{"zh_cn_utf8_denied", "zh_CN.UTF-8", EACCES, "权限不够"},
        description_case{"zh_cn_gb18030_denied", "zh_CN.GB18030", EACCES, "权限不够"},
        description_case{"zh_cn_gb18030_not_a_program", "zh_CN.GB18030", ENOEXEC,
                         "可执行文件格式错误"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(system_description, names_a_code_the_system_has_no_words_for) {
    const scoped_locale locale("zh_CN.GB18030");
    const std::string description = system_description(98765);
    // The wording belongs to the C library, so only the number and the encoding are checked.
    EXPECT_NE(description.find("98765"), std::string::npos) << description;
    EXPECT_TRUE(is_valid_utf8(description)) << description;
}

TEST(system_description, fills_in_no_insert_where_the_text_has_none) {
    const scoped_locale locale("C.UTF-8");
    EXPECT_EQ(system_description(ENOENT, "/usr/bin/pyinstaller"), "No such file or directory");
}

} // namespace
} // namespace exe_packer
