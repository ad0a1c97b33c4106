// Files dropped onto the real window from another X client: Wine turns the XDND drop of x_peer
// into the system's file drop, which the window's OLE drop target takes. Then the finished
// build that flashes the window when the user is in another one, as Wine shows it to X.
#include "packaging/windows_command_line.h"
#include "platform/text_conversion.h"
#include "platform/unique_handle.h"
#include "stand_in.h"
#include "test_environment.h"
#include "ui_driver.h"
#include "x_peer_client.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <string_view>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

bool file_is_there(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored);
}

// Waits for x_peer to write file, handling this thread's messages meanwhile: X events for the
// window, the drop among them, are handled there.
bool pump_until_exists(const std::filesystem::path& file) {
    return wait_on(
        [&] {
            drain_messages();
            return file_is_there(file);
        },
        "x_peer to write " + to_utf8(file.filename().wstring()));
}

// The same from a thread with no windows, while the window's own thread is busy elsewhere.
bool wait_until_exists(const std::filesystem::path& file) {
    return wait_on([&] { return file_is_there(file); },
                   "x_peer to write " + to_utf8(file.filename().wstring()));
}

// GetWindowRect answers in screen coordinates, the same kind empty_corner returns, so the midpoint
// needs no conversion. Integer division drops a half pixel: left 10 and right 31 give 20.
POINT centre_of(HWND control) {
    RECT bounds{};
    GetWindowRect(control, &bounds);
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// The right and bottom of a client rectangle lie just outside it, hence the inset: a client area
// of 600 by 400 gives the client point 596,396, which is then turned into screen coordinates.
POINT empty_corner() {
    RECT client{};
    GetClientRect(window().root, &client);
    POINT corner{client.right - 4, client.bottom - 4};
    ClientToScreen(window().root, &corner);
    return corner;
}

std::string position(POINT at) {
    return std::to_string(at.x) + ',' + std::to_string(at.y);
}

// Put into each field before a drop, so that a field left alone can be told from one that was
// emptied or overwritten.
const std::wstring typed = L"typed before";

class dropping : public ::testing::Test {
protected:
    void SetUp() override {
        if (x_peer_program().empty()) {
            GTEST_SKIP() << "x_peer was not built (no Xlib)";
        }
        // An empty Unix name means there is no path that the X client could be told to write to.
        if (unix_name(scratch_.path()).empty()) {
            GTEST_SKIP() << "not under Wine";
        }
        // Spaces, Chinese characters and an upper-case extension are deliberate: a path mangled on
        // its way through file_uri and the drop shows up as a field that differs from the path
        // here.
        script_ = scratch_.path() / L"我的 脚本.py";
        icon_ = scratch_.path() / L"图标 LOGO.PNG";
        text_ = scratch_.path() / L"说明.txt";
        folder_ = scratch_.path() / L"导出 目录";
        for (const auto& file : {script_, icon_, text_}) {
            write_file(file, "");
        }
        std::filesystem::create_directory(folder_);
        fill_all(typed);
    }

    // The fixture does not create the window, so text left in the fields would still be there for
    // the next test.
    void TearDown() override { fill_all(L""); }

    static void fill_all(const std::wstring& text) {
        for (const path_row_controls& row : window().path_rows) {
            SendMessageW(row.path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }

    // Row order throughout is 0 for the script, 1 for the icon and 2 for the output folder.
    static std::array<std::wstring, 3> fields() {
        std::array<std::wstring, 3> texts;
        for (std::size_t row = 0; row < texts.size(); ++row) {
            texts[row] = text_of(window().path_rows.at(row).path);
        }
        return texts;
    }

    // x_peer's arguments for a drag over path, dropping files at its end.
    [[nodiscard]] std::vector<std::string>
    drop_arguments(const std::vector<POINT>& path, const std::vector<std::filesystem::path>& files,
                   const std::filesystem::path& result) const {
        std::vector<std::string> arguments{"drop", "--result", unix_name(result)};
        for (const POINT at : path) {
            arguments.push_back(position(at));
        }
        // Separates the points from the files. A drag over two points with one file reads: drop
        // --result R 100,20 300,40 -- URI.
        arguments.emplace_back("--");
        for (const auto& file : files) {
            arguments.push_back(file_uri(file));
        }
        return arguments;
    }

    // Drags files from another X client over the positions in turn; the window's answers.
    std::string x_drop(const std::vector<POINT>& path,
                       const std::vector<std::filesystem::path>& files) {
        // Each drop gets a new name, drop-1, drop-2 and so on. With a reused name the wait would
        // end at once on the earlier file and its old report would be read.
        const auto result = scratch_.path() / (L"drop-" + std::to_wstring(++peers_));
        // Failures come back as text in place of the report, so the caller's comparison fails and
        // shows the reason.
        if (!start_x_peer(drop_arguments(path, files, result))) {
            return "x_peer did not start";
        }
        if (!pump_until_exists(result)) {
            return "x_peer did not answer";
        }
        return read_file(result).value_or("");
    }

    [[nodiscard]] std::filesystem::path path_of(const std::string& item) const {
        if (item == "script") {
            return script_;
        }
        if (item == "icon") {
            return icon_;
        }
        if (item == "folder") {
            return folder_;
        }
        return text_;
    }

    scratch_directory scratch_;
    stand_in tool_;
    std::filesystem::path script_;
    std::filesystem::path icon_;
    std::filesystem::path text_;
    std::filesystem::path folder_;
    int peers_ = 0;
};

// A report has one status line for each point of the drag, then one closing line: dropped if the
// last point accepted, left if it refused.
const std::string accepted = "status 1 XdndActionCopy\n";
const std::string refused = "status 0 none\n";
const std::string dropped = "dropped 1 XdndActionCopy\n";
const std::string left = "left\n";

// The row is the index of the field that must end up holding the item's path; the other two must
// keep their text.
struct drop_case {
    const char* name;
    std::string place; // "label", "browse", "start", "empty", "entry0", "entry1", "entry2"
    std::string item;
    int row; // -1: refused
};

POINT place_of(const std::string& place) {
    const auto& controls = window();
    if (place == "label") {
        return centre_of(controls.path_rows[0].label);
    }
    if (place == "browse") {
        return centre_of(controls.path_rows[1].browse);
    }
    if (place == "start") {
        return centre_of(controls.start_packing_button);
    }
    if (place == "empty") {
        return empty_corner();
    }
    // The last character is the row number: "entry2" gives '2' - '0' = 2.
    return centre_of(controls.path_rows.at(static_cast<std::size_t>(place.back() - '0')).path);
}

// Beside the fields the item's kind picks the row, and a text file has none, so it is refused. On
// a field the place decides whatever the kind: a folder on "entry0" goes to row 0.
TEST_F(dropping, goes_beside_the_fields_by_kind_and_onto_a_field_into_it) {
    const std::vector<drop_case> cases{
        {"script onto a label", "label", "script", 0},
        {"icon, upper case, onto a browse button", "browse", "icon", 1},
        {"folder onto the empty area", "empty", "folder", 2},
        {"script onto the start button", "start", "script", 0},
        {"text file onto a label", "label", "text", -1},
        {"text file onto the empty area", "empty", "text", -1},
        {"folder onto the script field", "entry0", "folder", 0},
        {"text file onto the icon field", "entry1", "text", 1},
        {"script onto the output field", "entry2", "script", 2},
    };
    for (const auto& [name, place, item, row] : cases) {
        SCOPED_TRACE(name);
        // Refilled for each case, or the path dropped by the case before would still show.
        fill_all(typed);
        const std::string report = x_drop({place_of(place)}, {path_of(item)});
        EXPECT_EQ(report, row >= 0 ? accepted + dropped : refused + left);
        const auto shown = fields();
        // A refused case has row -1, which equals no field index, so all three fields are then
        // expected to be unchanged.
        for (int field = 0; field < 3; ++field) {
            // On Windows the field gets the item's full Windows path.
            EXPECT_EQ(shown[static_cast<std::size_t>(field)],
                      field == row ? path_of(item).wstring() : typed)
                << "field " << field;
        }
    }
}

TEST_F(dropping, of_several_files_the_first_decides) {
    const auto& controls = window();
    // The script would be accepted here on its own; the text file ahead of it gets the whole drop
    // refused.
    EXPECT_EQ(x_drop({centre_of(controls.path_rows[1].label)}, {text_, script_}), refused + left);
    EXPECT_EQ(fields(), (std::array<std::wstring, 3>{typed, typed, typed}));

    // Over a label first (accepted), then to the start button: the answer follows the pointer.
    EXPECT_EQ(
        x_drop({centre_of(controls.path_rows[2].label), centre_of(controls.start_packing_button)},
               {folder_, script_, icon_}),
        accepted + accepted + dropped);
    // The folder comes first, so it goes to row 2 although the drag ended on the start button. The
    // script and icon behind it go nowhere.
    EXPECT_EQ(fields(), (std::array<std::wstring, 3>{typed, typed, folder_.wstring()}));

    // From refused beside the fields to accepted over one.
    EXPECT_EQ(
        x_drop({centre_of(controls.path_rows[0].label), centre_of(controls.path_rows[0].path)},
               {text_, script_}),
        refused + accepted + dropped);
    // Nothing refills the fields between these drops, so row 2 still holds the folder from the one
    // before.
    EXPECT_EQ(fields(), (std::array<std::wstring, 3>{text_.wstring(), typed, folder_.wstring()}));
}

TEST_F(dropping, is_refused_while_the_tool_runs) {
    const auto release = scratch_.path() / L"release";
    const auto result = scratch_.path() / L"busy-drop";
    tool_.put_first_on_search_path();
    stand_in::set(L"STAND_IN_WAIT_FOR", release.wstring());
    fill_fields({L"app.py", L"", L"dist"});

    bool peer_started = false;
    bool peer_answered = false;
    std::vector<seen_box> boxes;
    press(window().start_packing_button, {read_box(boxes)}, [&] {
        peer_started = start_x_peer(drop_arguments(
            {centre_of(window().path_rows[0].label), centre_of(window().path_rows[1].path)},
            {script_}, result));
        // A peer that did not start is not waited for. The release file is written in either case,
        // since the tool would otherwise go on waiting.
        peer_answered = peer_started && wait_until_exists(result);
        write_file(release, "");
    });
    // Checked only after press returns: an ASSERT inside the callback would leave it before the
    // release file is written.
    ASSERT_TRUE(peer_started);
    ASSERT_TRUE(peer_answered);
    // Even the second point, a field that takes any kind of item when idle, refuses during the
    // run.
    EXPECT_EQ(read_file(result).value_or(""), refused + refused + left);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"打包成功！");
    EXPECT_EQ(fields(), (std::array<std::wstring, 3>{L"app.py", L"", L"dist"}));

    // Taken again once the run is over.
    EXPECT_EQ(x_drop({centre_of(window().path_rows[1].path)}, {icon_}), accepted + dropped);
    EXPECT_EQ(text_of(window().path_rows[1].path), icon_.wstring());
}

// Another top-level window of this program, which takes the foreground when asked to.
class other_window {
public:
    other_window()
        : window_(CreateWindowExW(0, L"STATIC", L"另一个窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  700, 600, 200, 100, nullptr, nullptr, nullptr, nullptr)) {}
    // The destructor destroys the window, so a copy would destroy the same handle twice.
    other_window(const other_window&) = delete;
    other_window& operator=(const other_window&) = delete;
    ~other_window() {
        DestroyWindow(window_);
        // Hands the foreground back, so the next test does not begin with the main window behind.
        SetForegroundWindow(testing::window().root);
        drain_messages();
    }
    [[nodiscard]] HWND get() const { return window_; }

private:
    HWND window_;
};

class asking_attention : public dropping {
protected:
    // The stand-in window manager's watch around one successful run, during which the user
    // turns to switch_to, if given: the requests seen before the result box was mapped, "end"
    // last.
    std::string requests_of_a_run(HWND switch_to) {
        const auto ready = scratch_.path() / L"ready";
        const auto result = scratch_.path() / L"attention";
        const auto release = scratch_.path() / L"release";
        tool_.put_first_on_search_path();
        stand_in::set(L"STAND_IN_WAIT_FOR", release.wstring());
        // The watcher must report ready before the button is pressed, or a request made early in
        // the run could be missed.
        if (!start_x_peer({"attention", "--ready", unix_name(ready), "--until-mapped", "成功",
                           "--result", unix_name(result)}) ||
            !pump_until_exists(ready)) {
            return "the watcher did not start";
        }
        fill_fields({L"app.py", L"", L"dist"});
        std::vector<seen_box> boxes;
        bool reported = false;
        HWND foreground_at_end = nullptr;
        const modal_handler read_then_close = read_box(boxes);
        // The press itself brings root to the front, as a click would.
        press(window().start_packing_button, {[&](HWND box) {
                  // The watcher finishes when the result box is mapped, so its report is awaited
                  // while the box is still up; only then is the box read and closed.
                  reported = wait_until_exists(result);
                  read_then_close(box);
              }},
              [&] {
                  if (switch_to != nullptr) {
                      SetForegroundWindow(switch_to);
                      // The tool is released only after the switch has taken effect, so the build
                      // cannot end while the main window is still in front.
                      wait_on([&] { return GetForegroundWindow() == switch_to; },
                              "the other window to take the foreground");
                  }
                  foreground_at_end = GetForegroundWindow();
                  write_file(release, "");
              });
        // Without a window to switch to, the main window must have stayed in front. A wrong
        // foreground would make either test's answer meaningless, so it is reported as such.
        if (foreground_at_end != (switch_to != nullptr ? switch_to : window().root)) {
            return "the foreground was not where the test put it";
        }
        if (boxes.size() != 1 || boxes[0].text != L"打包成功！" || !reported) {
            return "no report";
        }
        return read_file(result).value_or("");
    }

    // Wine keeps the X window's id as a property of the Windows window. It is written in
    // hexadecimal to match x_peer's report, for example 0x1a00003; a missing property gives 0x0.
    static std::string x_window_of(HWND window) {
        const auto id =
            reinterpret_cast<std::uintptr_t>(GetPropW(window, L"__wine_x11_whole_window"));
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "0x%llx", static_cast<unsigned long long>(id));
        return text.data();
    }
};

TEST_F(asking_attention, a_build_that_ends_behind_another_window_flashes_it) {
    const other_window other;
    const std::string requests = requests_of_a_run(other.get());
    // The whole report is compared, so a second request or one from another window fails too.
    EXPECT_EQ(requests, "attention " + x_window_of(window().root) + " Python 转 EXE 打包器\nend\n");
}

TEST_F(asking_attention, a_build_that_ends_in_front_asks_for_nothing) {
    EXPECT_EQ(requests_of_a_run(nullptr), "end\n");
}

} // namespace
} // namespace exe_packer::win32::testing
