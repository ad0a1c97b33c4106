// The packaging tool failing in every way we know of, through the real window and button
// under Wine: each case ends in exactly one fitting box over the window, the program lives on,
// and the three fields hold what they held.
#include "fault_fixture.h"
#include "packaging/texts.h"
#include "platform/text_conversion.h"

#include <optional>

namespace exe_packer::win32::testing {
namespace {

using namespace std::string_literals;

std::wstring w(std::string_view utf8) {
    return to_utf16(utf8);
}

// The system's own decoding of bytes in the ANSI code page.
std::wstring ansi(std::string_view bytes) {
    std::wstring text(bytes.size() * 2 + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                           text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

enum class tool_place { stand_in, missing, not_a_program, batch_file_only, directory_first };

struct fault_case {
    const char* name;
    tool_place where;
    std::string standard_error;
    std::vector<std::pair<const wchar_t*, const wchar_t*>> settings;
    std::wstring title;
    std::wstring message;
    bool message_is_prefix; // a crash may add the system's own words after the report
    bool ran;
};

const field_texts typed{L"C:\\脚本 目录\\hello 世界.py", L"图标.ico", L"C:\\输出 目录"};

class fault_table : public fault_fixture {
protected:
    [[nodiscard]] std::filesystem::path odd_dir() const { return tool_.directory(L"odd"); }

    // The search path of a case: what it puts first, then the search path the test began with.
    void place(tool_place where) const {
        const auto odd = odd_dir();
        std::filesystem::remove_all(odd / L"pyinstaller.exe");
        std::filesystem::remove(odd / L"pyinstaller.bat");
        switch (where) {
        case tool_place::stand_in:
            tool_.put_first_on_search_path();
            break;
        case tool_place::missing:
            tool_.put_first_on_search_path({tool_.directory(L"empty")});
            break;
        case tool_place::not_a_program:
            write_file(odd / L"pyinstaller.exe", "this is no program\r\n");
            tool_.put_first_on_search_path({odd});
            break;
        case tool_place::batch_file_only:
            write_file(odd / L"pyinstaller.bat", "@exit /b 0\r\n");
            tool_.put_first_on_search_path({odd});
            break;
        case tool_place::directory_first:
            std::filesystem::create_directories(odd / L"pyinstaller.exe");
            tool_.put_first_on_search_path({odd, stand_in_directory()});
            break;
        }
    }
};

TEST_F(fault_table, each_fault_ends_in_its_box) {
    const std::string report = "Traceback (most recent call last):\r\n  building...\r\n";
    const std::wstring report_lf = L"Traceback (most recent call last):\n  building...\n";
    const std::wstring failure = w(text::failure_message) + L"\n";
    const std::wstring error = w(text::error_title);
    const std::wstring success = w(text::success_title);

    // Not UTF-8, so read in the ANSI code page: in 1252 the two bytes are letters, in 936 (as
    // Wine has it) and in UTF-8 neither is a character, and each shows as U+FFFD.
    const std::string garbled = "before \xff\xfe end\r\n";
    const std::wstring garbled_shown = [&] {
        switch (GetACP()) {
        case 1252:
            return L"before \u00FF\u00FE end\n"s;
        case 936:
        case CP_UTF8:
            return L"before \uFFFD\uFFFD end\n"s;
        default:
            return L"before "s + ansi("\xff\xfe") + L" end\n";
        }
    }();

    const std::vector<fault_case> cases{
        {"tool missing from the search path",
         tool_place::missing,
         "",
         {},
         error,
         failed_start_text(ERROR_FILE_NOT_FOUND),
         false,
         false},
        {"a file named pyinstaller.exe that is no program",
         tool_place::not_a_program,
         "",
         {},
         error,
         failed_start_text(ERROR_BAD_EXE_FORMAT, (odd_dir() / L"pyinstaller.exe").wstring()),
         false,
         false},
        {"only a batch file of that name",
         tool_place::batch_file_only,
         "",
         {},
         error,
         failed_start_text(ERROR_FILE_NOT_FOUND),
         false,
         false},
        {"a directory named pyinstaller.exe earlier on the search path",
         tool_place::directory_first,
         report,
         {},
         success,
         w(text::success_message),
         false,
         true},
        {"crash by access violation",
         tool_place::stand_in,
         report,
         {{L"STAND_IN_CRASH", L"segv"}},
         error,
         failure + report_lf,
         true,
         true},
        {"terminated outright",
         tool_place::stand_in,
         report,
         {{L"STAND_IN_CRASH", L"kill"}},
         error,
         failure + report_lf,
         false,
         true},
        {"nonzero exit with CR LF and lone CR line ends",
         tool_place::stand_in,
         "ERROR: one\r\nERROR: two\rthree\n",
         {{L"STAND_IN_EXIT", L"2"}},
         error,
         failure + L"ERROR: one\nERROR: two\nthree\n",
         false,
         true},
        {"bytes not valid in the code page on standard error",
         tool_place::stand_in,
         garbled,
         {{L"STAND_IN_EXIT", L"1"}},
         error,
         failure + garbled_shown,
         false,
         true},
        {"standard error closed early, then a failing exit",
         tool_place::stand_in,
         "written before closing\n",
         {{L"STAND_IN_CLOSE_STDERR", L"1"},
          {L"STAND_IN_SLEEP_MS", L"300"},
          {L"STAND_IN_EXIT", L"3"}},
         error,
         failure + L"written before closing\n",
         false,
         true},
        {"standard error closed early, then a clean exit",
         tool_place::stand_in,
         "written before closing\n",
         {{L"STAND_IN_CLOSE_STDERR", L"1"}, {L"STAND_IN_SLEEP_MS", L"300"}},
         success,
         w(text::success_message),
         false,
         true},
        {"standard output flooded, then a failing exit",
         tool_place::stand_in,
         "only this is shown\n",
         {{L"STAND_IN_STDOUT_BYTES", L"8388608"}, {L"STAND_IN_EXIT", L"1"}},
         error,
         failure + L"only this is shown\n",
         false,
         true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tool_.clear_settings();
        tool_.forget_run();
        place(c.where);
        tool_.write_to_standard_error(c.standard_error);
        std::vector<std::unique_ptr<scoped_variable>> settings;
        for (const auto& [name, value] : c.settings) {
            settings.push_back(std::make_unique<scoped_variable>(name, value));
        }
        fill_fields(typed);

        const auto boxes = press_start();

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, c.title);
        const std::wstring text = as_lf(boxes[0].text);
        if (c.message_is_prefix) {
            EXPECT_TRUE(text.starts_with(c.message)) << to_utf8(text);
        } else {
            EXPECT_EQ(text, c.message) << to_utf8(text);
        }
        EXPECT_EQ(tool_.ran(), c.ran);
        // The program lives on, idle, with the fields as they were.
        EXPECT_TRUE(IsWindow(window().root));
        EXPECT_TRUE(IsWindowEnabled(window().root));
        EXPECT_EQ(shown_fields(), typed);
    }
}

// A NUL byte in the report must not hide what follows it: the system's boxes and edit
// controls take text only up to the first NUL.
TEST_F(fault_table, a_nul_byte_does_not_cut_the_report) {
    place(tool_place::stand_in);
    tool_.write_to_standard_error("before\0after the NUL\r\nlast line\r\n"s);
    const scoped_variable exit{L"STAND_IN_EXIT", L"1"};
    fill_fields(typed);

    const auto boxes = press_start();

    ASSERT_EQ(boxes.size(), 1u);
    const std::wstring text = as_lf(boxes[0].text);
    const std::wstring start = w(text::failure_message) + L"\nbefore";
    EXPECT_TRUE(text.starts_with(start)) << to_utf8(text);
    EXPECT_TRUE(text.ends_with(L"after the NUL\nlast line\n")) << to_utf8(text);
    EXPECT_LE(text.size(),
              start.size() + 1 + std::wstring_view(L"after the NUL\nlast line\n").size());
    EXPECT_EQ(shown_fields(), typed);
}

} // namespace
} // namespace exe_packer::win32::testing
