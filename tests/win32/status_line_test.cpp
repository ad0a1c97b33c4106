// The status line under the start button while the tool runs, read back as its window text as a
// screen reader reads it, against a stand-in that writes its standard error piece by piece, each
// piece released by the test once it has seen the one before.
#include "platform/text_conversion.h"
#include "platform/text_metrics.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <commctrl.h>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

using namespace std::string_literals;

std::wstring w(std::string_view utf8) {
    return to_utf16(utf8);
}

// The status line's text as the window holds it, read without a message to the window: the
// reading itself wakes nothing up, so what it sees changes only when the run changes it.
std::wstring status_held() {
    std::array<wchar_t, 8192> text{};
    const int length =
        InternalGetWindowText(window().status_line, text.data(), static_cast<int>(text.size()));
    return {text.data(), static_cast<std::size_t>(length)};
}

// The status line's window text, as GetWindowTextW gives it to any reader.
std::wstring status_now() {
    const HWND status = window().status_line;
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(status)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(status, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A status line taken apart: 正在打包…, a blank, the clock (m:ss, or h:mm:ss), two blanks, from
// the tool's first step on the step (第 N/4 步 and its name) and two blanks, and the tool's line.
struct status_parts {
    bool well_formed = false;
    long long seconds = -1;
    std::wstring clock;
    std::wstring step;
    std::wstring tool;
};

bool is_digit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

status_parts parse(const std::wstring& text) {
    status_parts parts;
    const std::wstring start = L"正在打包… ";
    if (!text.starts_with(start)) {
        return parts;
    }
    const std::size_t clock_end = text.find(L"  ", start.size());
    if (clock_end == std::wstring::npos) {
        return parts;
    }
    parts.clock = text.substr(start.size(), clock_end - start.size());
    parts.tool = text.substr(clock_end + 2);
    if (parts.tool.starts_with(L"第 ")) {
        const std::size_t step_end = parts.tool.find(L"  ");
        parts.step = parts.tool.substr(0, step_end);
        parts.tool = step_end == std::wstring::npos ? L"" : parts.tool.substr(step_end + 2);
    }
    // Fields of the clock from the right: seconds, minutes, hours; all but the first two digits.
    long long seconds = 0;
    std::size_t field_start = 0;
    int fields = 0;
    while (field_start <= parts.clock.size()) {
        const std::size_t colon = parts.clock.find(L':', field_start);
        const std::wstring field = parts.clock.substr(
            field_start, colon == std::wstring::npos ? std::wstring::npos : colon - field_start);
        if (field.empty() || field.size() > 2 ||
            !std::all_of(field.begin(), field.end(), is_digit)) {
            return parts;
        }
        seconds = seconds * 60 + std::stoll(field);
        ++fields;
        if (colon == std::wstring::npos) {
            break;
        }
        field_start = colon + 1;
    }
    // m:ss below an hour: two fields, the seconds always in two digits.
    if (fields != 2 || parts.clock.size() < 4 || parts.clock[parts.clock.size() - 3] != L':') {
        return parts;
    }
    parts.seconds = seconds;
    parts.well_formed = true;
    return parts;
}

// Where the window and its status line are: none of it may move or grow during a run.
struct geometry {
    RECT window{};
    RECT client{};
    RECT status{};

    bool operator==(const geometry& other) const {
        return EqualRect(&window, &other.window) && EqualRect(&client, &other.client) &&
               EqualRect(&status, &other.status);
    }
};

void PrintTo(const geometry& g, std::ostream* out) {
    *out << "window " << g.window.right - g.window.left << 'x' << g.window.bottom - g.window.top
         << ", status at " << g.status.left << ',' << g.status.top << " to " << g.status.right
         << ',' << g.status.bottom;
}

geometry geometry_now() {
    geometry now;
    GetWindowRect(window().root, &now.window);
    GetClientRect(window().root, &now.client);
    GetWindowRect(window().status_line, &now.status);
    MapWindowPoints(nullptr, window().root, reinterpret_cast<POINT*>(&now.status), 2);
    return now;
}

// Every text the status line is given, as it is given (WM_SETTEXT), with the time: what it was
// told to show, whoever looked at it or not.
struct set_text {
    std::chrono::steady_clock::time_point at;
    std::wstring text;
};
struct text_record {
    std::vector<set_text> texts;
};

LRESULT CALLBACK record_text(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                             DWORD_PTR data) {
    if (message == WM_SETTEXT && lparam != 0) {
        reinterpret_cast<text_record*>(data)->texts.push_back(
            {std::chrono::steady_clock::now(), reinterpret_cast<const wchar_t*>(lparam)});
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

// Each test: the stand-in first on PATH, writing the pieces the test gives it one at a time,
// each once the test lets it through, and running on until the test's run() lets it end.
class status_line : public ::testing::Test {
protected:
    status_line() {
        tool_.put_first_on_search_path();
        stand_in::set(L"STAND_IN_STEPS", pieces_.wstring());
        stand_in::set(L"STAND_IN_WAIT_FOR", release_.wstring());
    }
    void TearDown() override { fill_fields({}); }

    // The bytes the stand-in writes as its piece number index (from 0).
    void add_piece(std::size_t index, const std::string& bytes) {
        write_file(piece_path(index), bytes);
        written_.push_back(piece_path(index));
        written_.push_back(go_path(index));
    }
    // The stand-in may write piece number index now.
    void let_through(std::size_t index) const { write_file(go_path(index), ""); }
    // The search path without the stand-in on it.
    [[nodiscard]] const std::wstring& search_path_without_tool() const {
        return tool_.original_search_path();
    }

    // What the status line showed once its parts satisfied wanted, on the helper thread; nullopt,
    // and the test failed naming what it waited for, when they never did (the stand-in gives up
    // after 60 s, as the wait does). Every text seen on the way goes to seen.
    static std::optional<std::wstring>
    wait_for(const std::function<bool(const status_parts&)>& wanted, const std::string& what,
             std::vector<std::wstring>* seen = nullptr) {
        std::optional<std::wstring> shown;
        wait_on(
            [&] {
                std::wstring text = status_held();
                if (seen != nullptr && (seen->empty() || seen->back() != text)) {
                    seen->push_back(text);
                }
                if (wanted(parse(text))) {
                    // And as any reader gets it.
                    shown = status_now();
                }
                return shown.has_value();
            },
            "the status line to show " + what);
        return shown;
    }

    static std::optional<std::wstring>
    wait_for_tool_line(const std::wstring& line, std::vector<std::wstring>* seen = nullptr) {
        return wait_for([&](const status_parts& p) { return p.well_formed && p.tool == line; },
                        "the tool's line " + to_utf8(line), seen);
    }

    // Presses start with the fields filled in; during() runs on the helper thread once the run
    // is going. Returns the box that followed, with the status line's text at the time it
    // appeared.
    struct outcome {
        std::vector<seen_box> boxes;
        std::vector<std::wstring> status_under_box;
    };
    outcome run(const std::function<void()>& during) {
        const field_texts fields{L"app.py", L"", L"dist"};
        fill_fields(fields);
        outcome seen;
        const modal_handler read = read_box(seen.boxes);
        press(window().start_packing_button, {[&](HWND box) {
                  seen.status_under_box.push_back(status_now());
                  read(box);
              }},
              [&] {
                  during();
                  write_file(release_, "");
              });
        EXPECT_EQ(shown_fields(), fields) << "the fields must keep their text";
        // Ready for the next run.
        written_.push_back(release_);
        for (const std::filesystem::path& file : written_) {
            std::filesystem::remove(file);
        }
        written_.clear();
        return seen;
    }

private:
    [[nodiscard]] std::filesystem::path piece_path(std::size_t index) const {
        return pieces_.wstring() + std::to_wstring(index);
    }
    [[nodiscard]] std::filesystem::path go_path(std::size_t index) const {
        return piece_path(index).wstring() + L".go";
    }

    stand_in tool_;
    std::filesystem::path pieces_ = tool_.scratch() / L"piece";
    std::filesystem::path release_ = tool_.scratch() / L"release";
    std::vector<std::filesystem::path> written_;
};

// The tool's steps, as PyInstaller writes them, each shown while it is the last one; the clock
// counts up a second at a time and never runs ahead; the window keeps its size throughout; the
// line is empty before the success box shows and after it.
TEST_F(status_line, shows_each_line_of_the_tool_while_it_is_the_last_and_the_time_it_has_run) {
    const std::vector<std::string> lines{
        "4100 INFO: Building PYZ (ZlibArchive) build\\app\\PYZ-00.pyz",
        "5230 INFO: Building PKG (CArchive) app.pkg",
        "6310 INFO: Building EXE from EXE-00.toc",
    };
    // Each line begins a step of its own.
    const std::vector<std::wstring> steps{L"第 2/4 步 收集模块", L"第 3/4 步 打包文件",
                                          L"第 4/4 步 生成程序"};
    for (std::size_t step = 0; step < lines.size(); ++step) {
        add_piece(step, lines[step] + "\r\n");
    }
    const geometry at_rest = geometry_now();
    ASSERT_EQ(status_now(), L"");

    std::vector<std::optional<std::wstring>> shown;
    std::vector<geometry> during_run;
    std::vector<std::wstring> seen;
    const auto pressed = std::chrono::steady_clock::now();
    text_record record;
    ASSERT_TRUE(SetWindowSubclass(window().status_line, record_text, 1,
                                  reinterpret_cast<DWORD_PTR>(&record)));
    const outcome result = run([&] {
        for (std::size_t step = 0; step < lines.size(); ++step) {
            let_through(step);
            shown.push_back(wait_for_tool_line(w(lines[step]), &seen));
            during_run.push_back(geometry_now());
        }
        // Long enough on the last line for the clock to have gone on twice.
        const long long first = parse(shown.front().value_or(L"")).seconds;
        wait_for([&](const status_parts& p) { return p.well_formed && p.seconds >= first + 2; },
                 "its clock two seconds on");
    });
    RemoveWindowSubclass(window().status_line, record_text, 1);

    ASSERT_EQ(shown.size(), lines.size());
    for (std::size_t step = 0; step < lines.size(); ++step) {
        SCOPED_TRACE(lines[step]);
        ASSERT_TRUE(shown[step].has_value()) << "never shown; last seen: " << to_utf8(seen.back());
        EXPECT_EQ(parse(*shown[step]).tool, w(lines[step])) << "as GetWindowTextW reads it";
        EXPECT_EQ(parse(*shown[step]).step, steps[step]);
        EXPECT_EQ(during_run[step], at_rest) << "the window must keep its size and places";
    }
    // Every text the line was given, to the empty one at the end: a clock that went up a second
    // at a time, none skipped, and never ahead of the time since the press.
    ASSERT_GE(record.texts.size(), 2u);
    EXPECT_EQ(record.texts.back().text, L"");
    long long last_second = -1;
    long long first_second = -1;
    for (std::size_t index = 0; index + 1 < record.texts.size(); ++index) {
        const set_text& set = record.texts[index];
        const status_parts p = parse(set.text);
        ASSERT_TRUE(p.well_formed) << to_utf8(set.text);
        if (first_second < 0) {
            first_second = p.seconds;
        } else {
            EXPECT_TRUE(p.seconds == last_second || p.seconds == last_second + 1)
                << "from " << last_second << " s to " << to_utf8(p.clock);
        }
        const auto since_press =
            std::chrono::duration_cast<std::chrono::seconds>(set.at - pressed).count();
        EXPECT_LE(p.seconds, since_press) << "the clock ran ahead: " << to_utf8(p.clock);
        last_second = p.seconds;
    }
    EXPECT_GE(last_second, first_second + 2);

    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].title, L"成功");
    EXPECT_EQ(result.status_under_box, std::vector<std::wstring>{L""})
        << "the status line must be empty before the box shows";
    EXPECT_EQ(status_now(), L"");
    EXPECT_EQ(geometry_now(), at_rest);
}

// A line of 10,000 characters with no line end yet: its start is shown at once, the window
// text holds more of it than the line has room for (the control draws it elided), and the
// window neither grows nor moves anything.
TEST_F(status_line, shows_a_long_unfinished_line_without_growing_the_window) {
    std::string line = "8000 INFO: ";
    for (int digit = 0; line.size() < 10000; ++digit) {
        line.push_back(static_cast<char>('0' + digit % 10));
    }
    add_piece(0, line);
    const geometry at_rest = geometry_now();

    std::optional<std::wstring> shown;
    geometry during{};
    const outcome result = run([&] {
        let_through(0);
        shown = wait_for(
            [&](const status_parts& p) {
                return p.well_formed && p.tool.size() > 1000 && w(line).starts_with(p.tool);
            },
            "the long line's start");
        during = geometry_now();
    });
    ASSERT_TRUE(shown.has_value()) << "last seen: " << to_utf8(status_now());
    const HWND status = window().status_line;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0));
    const SIZE whole = text_extent_of(status, font, shown->c_str());
    EXPECT_GT(whole.cx, during.status.right - during.status.left)
        << "the line fits: nothing here needs eliding";
    EXPECT_EQ(during, at_rest);
    EXPECT_LE(during.status.right, during.client.right);
    EXPECT_LE(during.status.bottom, during.client.bottom);
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.status_under_box, std::vector<std::wstring>{L""});
}

// What the tool writes, piece by piece, and the line shown after each piece: the latest state
// of a line redrawn with carriage returns, the box's decoding line by line, and a character
// split between two writes.
TEST_F(status_line, shows_the_latest_piece_decoded_as_the_box_decodes) {
    const std::string gbk = "\xC9\xFA\xB3\xC9\xBF\xC9\xD6\xB4\xD0\xD0\xCE\xC4\xBC\xFE app.exe";
    const std::wstring gbk_text = L"生成可执行文件 app.exe";
    // Code page 1252 reads each byte as the Latin-1 letter of the same number.
    std::wstring gbk_in_1252;
    for (const char byte : gbk) {
        gbk_in_1252.push_back(static_cast<wchar_t>(static_cast<unsigned char>(byte)));
    }
    ASSERT_TRUE(GetACP() == 936 || GetACP() == 1252) << "no case for code page " << GetACP();
    const bool chinese = GetACP() == 936;

    struct piece {
        std::string bytes;
        std::wstring shown;
    };
    struct piece_case {
        const char* name;
        std::vector<piece> pieces;
    };
    const std::vector<piece_case> cases{
        {"progress redrawn with carriage returns",
         {{"copying 10%\rcopying 20%\rcopying 30%", L"copying 30%"},
          {"\rcopying 100%\r\n", L"copying 100%"}}},
        // Not UTF-8, so read in the ANSI code page: letters in 1252, no character in 936.
        {"bytes that are no character",
         {{"before \xff\xfe end\r\n",
           chinese ? L"before \uFFFD\uFFFD end" : L"before \u00FF\u00FE end"}}},
        {"a GBK line", {{gbk + "\r\n", chinese ? gbk_text : gbk_in_1252}}},
        {"a UTF-8 line", {{"\xE6\x89\x93\xE5\x8C\x85 app\r\n", L"打包 app"}}},
        // Read so far, the first two bytes of 中 would be a character of code page 936.
        // The box's rules: escape sequences removed, controls and bidirectional controls as
        // U+FFFD, and a line that shows nothing keeps the one before it.
        {"escape sequences and controls",
         {{"\x1b]0;pyinstaller\x07\x1b[1;31mERROR\x1b[0m bell\x07 photo\xE2\x80\xAEgnp.exe\r\n",
           L"ERROR bell\uFFFD photo\uFFFDgnp.exe"}}},
        {"lines that show nothing",
         {{"4100 INFO: Building EXE\r\n\xE2\x80\x8B\xE2\x80\x8D\xEF\xBB\xBF\r\n",
           L"4100 INFO: Building EXE"},
          {"\x1b[0m\x1b[K\r\n\xE3\x80\x80\r\n4200 INFO: done\r\n", L"4200 INFO: done"}}},
        {"an escape sequence split between two writes",
         {{"4100 INFO: Build\x1b[3", L"4100 INFO: Build"},
          {"2ming\x1b[0m\r\n", L"4100 INFO: Building"}}},
        {"a UTF-8 character split between two writes",
         {{"\xE4\xB8\xAD\xE6\x96\x87 \xE4\xB8", L"中文 "}, {"\xAD\xE6\x96\x87\r\n", L"中文 中文"}}},
    };
    for (const piece_case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t step = 0; step < c.pieces.size(); ++step) {
            add_piece(step, c.pieces[step].bytes);
        }
        std::vector<std::optional<std::wstring>> shown;
        std::vector<std::wstring> seen;
        const outcome result = run([&] {
            for (std::size_t step = 0; step < c.pieces.size(); ++step) {
                let_through(step);
                shown.push_back(wait_for_tool_line(c.pieces[step].shown, &seen));
            }
        });
        ASSERT_EQ(shown.size(), c.pieces.size());
        for (std::size_t step = 0; step < c.pieces.size(); ++step) {
            ASSERT_TRUE(shown[step].has_value())
                << "piece " << step + 1 << " never shown as " << to_utf8(c.pieces[step].shown)
                << "; seen: " << to_utf8(seen.empty() ? L"" : seen.back());
            EXPECT_EQ(parse(*shown[step]).tool, c.pieces[step].shown)
                << "as GetWindowTextW reads it";
        }
        // Nothing else on the way but the start of what was to come (a read may end anywhere):
        // no garbled half character before the whole one.
        for (const std::wstring& text : seen) {
            const status_parts p = parse(text);
            EXPECT_TRUE(std::any_of(
                c.pieces.begin(), c.pieces.end(),
                [&](const piece& expected) { return expected.shown.starts_with(p.tool); }))
                << "showed " << to_utf8(p.tool);
        }
        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.status_under_box, std::vector<std::wstring>{L""});
    }
}

// A tool that ends at once after its last step began, long before the pause between two lines
// is over: the step is given to the line all the same, before the line empties for the box.
TEST_F(status_line, shows_the_last_step_however_soon_the_tool_ends) {
    add_piece(0, "5230 INFO: checking PKG\r\n");
    add_piece(1, "6310 INFO: checking EXE\r\n");
    text_record record;
    ASSERT_TRUE(SetWindowSubclass(window().status_line, record_text, 1,
                                  reinterpret_cast<DWORD_PTR>(&record)));
    std::optional<std::wstring> third;
    const outcome result = run([&] {
        let_through(0);
        third = wait_for([](const status_parts& p) { return p.step == L"第 3/4 步 打包文件"; },
                         "the third step");
        // The tool writes its last step and ends, as soon as it sees this.
        let_through(1);
    });
    RemoveWindowSubclass(window().status_line, record_text, 1);

    ASSERT_TRUE(third.has_value());
    ASSERT_EQ(result.boxes.size(), 1u);
    EXPECT_EQ(result.boxes[0].title, L"成功");
    EXPECT_EQ(result.status_under_box, std::vector<std::wstring>{L""});
    std::vector<std::wstring> steps;
    for (const set_text& set : record.texts) {
        if (const status_parts p = parse(set.text);
            p.well_formed && !p.step.empty() && (steps.empty() || steps.back() != p.step)) {
            steps.push_back(p.step);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::wstring>{L"第 3/4 步 打包文件", L"第 4/4 步 生成程序"}));
    ASSERT_FALSE(record.texts.empty());
    EXPECT_EQ(record.texts.back().text, L"");
}

// However the run ends, the status line is empty before the box shows: a failure with a report,
// a crash, or a tool that is not there at all (and so never shows in the line).
TEST_F(status_line, is_empty_before_the_box_whatever_the_outcome) {
    struct outcome_case {
        const char* name;
        const wchar_t* setting;
        const wchar_t* value;
    };
    const std::vector<outcome_case> cases{
        {"exit status 1", L"STAND_IN_EXIT", L"1"},
        {"a crash", L"STAND_IN_CRASH", L"segv"},
        {"no tool on the search path", L"PATH", nullptr},
    };
    const std::wstring line = L"1234 INFO: Building EXE from EXE-00.toc";
    for (const outcome_case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool runs = c.value != nullptr;
        const scoped_variable setting{c.setting, runs ? c.value : search_path_without_tool()};
        add_piece(0, to_utf8(line) + "\r\n");
        std::optional<std::wstring> shown;
        // Without a run, the window is disabled only by the box as it comes up: nothing to wait
        // for then.
        const outcome result = run([&] {
            if (runs) {
                let_through(0);
                shown = wait_for_tool_line(line);
            }
        });
        if (runs) {
            EXPECT_TRUE(shown.has_value()) << "the tool's line never showed";
        }
        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.boxes[0].title, L"错误");
        EXPECT_EQ(result.status_under_box, std::vector<std::wstring>{L""});
        EXPECT_EQ(status_now(), L"");
    }
}

} // namespace
} // namespace exe_packer::win32::testing
