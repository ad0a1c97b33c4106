// FormatMessageW's description of a Win32 error code, in the user's language, as UTF-8: with
// its line break taken off and a file it names filled in.
#include "packaging/system_error.h"
#include "packaging/text_decoding.h"
#include "windows_test_environment.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace exe_packer {
namespace {

// Chinese characters (the CJK block), as UTF-8 holds them: a lead byte of E4 to E9.
bool has_chinese(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xE4 && byte <= 0xE9;
    });
}

TEST(system_description, is_the_systems_words_in_the_users_language) {
    // A suite meant for Chinese users that quietly ran in English would prove nothing.
    if (const auto expected = core_testing::variable(L"EXE_PACKER_EXPECTED_CODE_PAGE")) {
        ASSERT_EQ(GetACP(), std::stoul(*expected));
    }
    for (const DWORD code : {DWORD{ERROR_FILE_NOT_FOUND}, DWORD{ERROR_ACCESS_DENIED},
                             DWORD{ERROR_FILENAME_EXCED_RANGE}}) {
        SCOPED_TRACE(code);
        const std::string description = system_description(code);
        EXPECT_FALSE(description.empty());
        EXPECT_TRUE(is_valid_utf8(description)) << description;
        EXPECT_FALSE(description.ends_with('\n') || description.ends_with('\r') ||
                     description.ends_with(' '))
            << description;
        EXPECT_EQ(description.find("Win32 error"), std::string::npos) << description;
        EXPECT_EQ(has_chinese(description), GetACP() == 936) << description;
        EXPECT_STREQ(start_failure(code).what(), description.c_str());
    }
}

TEST(system_description, names_the_file_where_the_text_has_a_place_for_it) {
    const std::string program = "C:\\工具 目录\\pyinstaller.exe";
    const std::string description = system_description(ERROR_BAD_EXE_FORMAT, program);
    EXPECT_NE(description.find(program), std::string::npos) << description;
    EXPECT_EQ(description.find("%1"), std::string::npos) << description;
    EXPECT_STREQ(start_failure(ERROR_BAD_EXE_FORMAT, program).what(), description.c_str());
    // Without a file to name, the place stays as the system has it.
    EXPECT_NE(system_description(ERROR_BAD_EXE_FORMAT).find("%1"), std::string::npos);
}

// A Win32 code in decimal, as GetLastError gives it; a failed HRESULT (what the common dialogs
// return, e.g. REGDB_E_CLASSNOTREG 0x80040154 under a Wine without its COM classes) in the
// hexadecimal form that users and search engines know.
TEST(system_description, names_a_code_the_system_has_no_words_for) {
    EXPECT_EQ(system_description(0x2000ABCDUL), "Win32 error 536914893");
    EXPECT_EQ(system_description(0x8004ABCDUL), "HRESULT 0x8004ABCD");
}

} // namespace
} // namespace exe_packer
