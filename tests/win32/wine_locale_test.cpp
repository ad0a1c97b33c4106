// Each Windows suite runs in the locale its ctest entry asks for (EXE_PACKER_EXPECTED_CODE_PAGE):
// a suite meant for Chinese users that quietly ran in English would prove nothing for them.
#include "platform/text_conversion.h"
#include "test_environment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

bool has_chinese(std::wstring_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](wchar_t c) { return c >= L'\u4E00' && c <= L'\u9FFF'; });
}

TEST(wine_locale, is_the_one_the_suite_was_started_in) {
    const auto expected = variable(L"EXE_PACKER_EXPECTED_CODE_PAGE");
    if (!expected) {
        GTEST_SKIP() << "started outside ctest, with no code page asked for";
    }
    ASSERT_EQ(GetACP(), std::stoul(*expected));
    // The system's own words follow the locale: Chinese under code page 936, English otherwise.
    const std::wstring description = system_text(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(has_chinese(description), GetACP() == 936) << to_utf8(description);
    const LANGID language = PRIMARYLANGID(GetUserDefaultUILanguage());
    EXPECT_EQ(language, GetACP() == 936 ? LANG_CHINESE : LANG_ENGLISH);
}

} // namespace
} // namespace exe_packer::win32::testing
