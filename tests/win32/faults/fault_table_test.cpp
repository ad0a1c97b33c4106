// The packaging tool failing in every way we know of, through the real window and button
// under Wine: each case ends in exactly one fitting box over the window, the program lives on,
// and the three fields hold what they held. The shared contract table drives what the tool
// does; the table here adds what only Windows has: where the tool is found, and the ANSI code
// page's reading of a report.
#include "clipboard_reader.h"
#include "contract_cases.h"
#include "fault_fixture.h"
#include "platform/text_conversion.h"
#include "status_words.h"

#include <cstdio>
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
    const std::wstring failure = L"打包失败！\n";
    const std::wstring error = L"错误";
    const std::wstring success = L"成功";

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
         missing_tool_text(),
         false},
        {"a file named pyinstaller.exe that is no program",
         tool_place::not_a_program,
         "",
         {},
         error,
         failed_start_text(ERROR_BAD_EXE_FORMAT, (odd_dir() / L"pyinstaller.exe").wstring()),
         false},
        {"only a batch file of that name",
         tool_place::batch_file_only,
         "",
         {},
         error,
         missing_tool_text(),
         false},
        {"a directory named pyinstaller.exe earlier on the search path",
         tool_place::directory_first,
         report,
         {},
         success,
         L"打包成功！",
         true},
        {"bytes not valid in the code page on standard error",
         tool_place::stand_in,
         garbled,
         {{L"STAND_IN_EXIT", L"1"}},
         error,
         failure + garbled_shown,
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
        EXPECT_EQ(text, c.message) << to_utf8(text);
        EXPECT_EQ(tool_.ran(), c.ran);
        // The program lives on, idle, with the fields as they were.
        EXPECT_TRUE(IsWindow(window().root));
        EXPECT_TRUE(IsWindowEnabled(window().root));
        EXPECT_EQ(shown_fields(), typed);
    }
}

HICON icon_of(box_kind kind) {
    switch (kind) {
    case box_kind::warning:
        return LoadIconW(nullptr, IDI_WARNING);
    case box_kind::information:
        return LoadIconW(nullptr, IDI_INFORMATION);
    case box_kind::error:
        break;
    }
    return LoadIconW(nullptr, IDI_ERROR);
}

// The shared table of what the tool does (tests/support/contract_cases.h), with the stand-in
// first on the search path: each row ends in its box, whole, in the box its length calls for.
TEST_F(fault_table, each_contract_tool_case_ends_in_its_box) {
    const std::wstring wine_failed_start = as_lf(failed_start_text(ERROR_INTERNAL_ERROR));
    const bool words_statuses = exe_packer::testing::system_words_statuses();
    const field_texts fields{w(contract::tool_case_fields().py_file),
                             w(contract::tool_case_fields().icon_file),
                             w(contract::tool_case_fields().output_dir)};
    for (const contract::tool_case& row : contract::tool_cases()) {
        SCOPED_TRACE(row.name);
        // A report that is not UTF-8 is read in the ANSI code page, which under Wine here is
        // 1252 or 936: such rows hold only where that page is UTF-8 (the table above has the
        // code page's own rows).
        if (row.where == contract::holds_on::utf8_system && GetACP() != CP_UTF8) {
            continue;
        }
        // Ctrl+C copies the box as it shows it: title, then message, between rules of dashes.
        std::vector<seen_box> boxes;
        std::wstring copied;
        // Wine 8 now and then cannot start a process while the machine is busy, and the start
        // fails with ERROR_INTERNAL_ERROR before the tool runs: a fault of the emulation, not of
        // the program, which reports it as it should. Such a row is run once more.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            tool_.forget_run();
            place(tool_place::stand_in);
            tool_.behave_as(row.tool);
            fill_fields(fields);
            bool emulation_failed_start = false;
            press(window().start_packing_button, {[&](HWND box) {
                      if (attempt == 1 && !tool_.ran() &&
                          as_lf(read_box_now(box).text) == wine_failed_start) {
                          emulation_failed_start = true;
                          close_box(box);
                          return;
                      }
                      copied = clipboard_after(
                          [] { PostMessageW(focused_control(), WM_CHAR, 0x03, 1); });
                      boxes.push_back(read_box_now(box));
                      close_box(box);
                  }});
            if (!emulation_failed_start) {
                break;
            }
            std::printf("note: Wine could not start the stand-in (ERROR_INTERNAL_ERROR): the row "
                        "runs once more\n");
        }

        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].title, w(row.expected.title));
        EXPECT_EQ(boxes[0].icon, icon_of(row.expected.kind));
        const std::wstring text = as_lf(boxes[0].text);
        EXPECT_TRUE(contract::is_windows_message(row, to_utf8(text), words_statuses))
            << to_utf8(text);
        const std::wstring rule = L"---------------------------\n";
        const std::wstring copied_start = rule + w(row.expected.title) + L'\n' + rule + text;
        EXPECT_TRUE(as_lf(copied).starts_with(copied_start)) << to_utf8(copied);
        // A tool's report, however short, is in the program's own box.
        EXPECT_EQ(boxes[0].scrolling, row.scrolls || row.expected.text == box_text::tool_report);
        EXPECT_TRUE(tool_.ran());
        // The program lives on, idle, with the fields as they were.
        EXPECT_TRUE(IsWindow(window().root));
        EXPECT_TRUE(IsWindowEnabled(window().root));
        EXPECT_EQ(shown_fields(), fields);
    }
}

} // namespace
} // namespace exe_packer::win32::testing
