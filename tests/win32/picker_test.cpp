// The browse buttons open the system's item dialog (Wine's own here), driven through its file
// name box, its type list and its buttons.
#include "class_stand_in.h"
#include "platform/text_conversion.h"
#include "test_environment.h"
#include "ui_driver.h"

#include <algorithm>
#include <array>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <shobjidl.h>

namespace exe_packer::win32::testing {
namespace {

// The item dialog's controls, numbered as in the classic file dialog.
constexpr int file_name_box_id = 0x0480;
constexpr int file_types_id = 0x0470;

// EnumChildWindows passes on a single LPARAM, so this carries the id in and the match out.
struct child_search {
    int id;
    HWND found = nullptr;
};

BOOL CALLBACK find_child(HWND child, LPARAM parameter) {
    auto& wanted = *reinterpret_cast<child_search*>(parameter);
    // The enumeration also goes into the children of children, so a control nested deep in the
    // dialog is found, which GetDlgItem would miss. Hidden controls with the same id are passed
    // over.
    if (GetDlgCtrlID(child) == wanted.id && IsWindowVisible(child)) {
        wanted.found = child;
        return FALSE;
    }
    return TRUE;
}

// Gives null when no visible control has the id; the out-of-memory test uses that to tell an error
// box from a picker.
HWND control_of(HWND dialog, int id) {
    child_search wanted{id};
    EnumChildWindows(dialog, find_child, reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

std::vector<std::wstring> file_types(HWND dialog) {
    std::vector<std::wstring> names;
    const HWND list = control_of(dialog, file_types_id);
    if (list == nullptr) {
        return names;
    }
    const auto count = SendMessageW(list, CB_GETCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        // The length leaves out the terminating null, which the list writes into the slot that the
        // string keeps after its last character.
        std::wstring name(static_cast<std::size_t>(SendMessageW(list, CB_GETLBTEXTLEN, index, 0)),
                          L'\0');
        // CB_GETLBTEXTLEN may report more than the text needs, so the string is cut to the count
        // really copied.
        name.resize(static_cast<std::size_t>(
            SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(name.data()))));
        names.push_back(name);
    }
    return names;
}

// What the test saw of the picker, and the path it typed and confirmed (or nothing: cancel).
struct picker_visit {
    std::wstring type_in; // empty: press Cancel
    std::vector<std::wstring> types;
    std::wstring initial_name;
    bool seen = false;
};

// The handler keeps a reference to visit, so visit must outlive the press that runs it. It records
// what the dialog shows before it touches anything, then confirms the typed path or cancels.
modal_handler drive_picker(picker_visit& visit) {
    return [&visit](HWND dialog) {
        visit.seen = true;
        visit.types = file_types(dialog);
        const HWND name = control_of(dialog, file_name_box_id);
        visit.initial_name = name != nullptr ? text_of(name) : L"<no file name box>";
        if (visit.type_in.empty() || name == nullptr) {
            // Posted, not sent, so the handler need not wait while the dialog closes.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        // Sending returns only once the box holds the text, so the OK posted next finds the whole
        // path there.
        SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(visit.type_in.c_str()));
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
}

class pickers : public ::testing::Test {
protected:
    // The fixture does not make the window itself, so text left in its fields could reach the next
    // test that uses it.
    void TearDown() override {
        for (const path_row_controls& row : window().path_rows) {
            SendMessageW(row.path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
        }
    }
    scratch_directory scratch_;
};

TEST_F(pickers, each_row_stores_the_chosen_path_over_whatever_was_typed) {
    // The non-ASCII letters and the space must come back unchanged in the field.
    const auto script = scratch_.path() / L"\u811A\u672C one.py";
    const auto icon = scratch_.path() / L"\u56FE\u6807.png";
    const auto output = scratch_.path() / L"\u8F93\u51FA \u76EE\u5F55";
    write_file(script, "print('hi')\n");
    write_file(icon, "png");
    std::filesystem::create_directories(output);

    struct case_ {
        std::size_t row;
        std::filesystem::path choice;
        std::vector<std::wstring> filter_names; // what the type list must start with
    };
    // Rows 0 and 1 choose a file and expect one type filter each; row 2 chooses a folder, and its
    // empty filter_names leaves the type list unchecked.
    const std::vector<case_> cases{
        {0, script, {L"Python 文件"}},
        {1, icon, {L"图标文件"}},
        {2, output, {}},
    };
    const auto& rows = window().path_rows;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const HWND entry = rows.at(c.row).path;
        // With other text in the field first, a press that stores nothing fails the comparison
        // below. It also shows that the typed text is not carried into the picker's file name box.
        SendMessageW(entry, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed by hand"));
        picker_visit visit;
        visit.type_in = c.choice.wstring();
        press(rows.at(c.row).browse, {drive_picker(visit)});
        // This has to stop the test: initial_name starts out empty, so the next check would pass
        // even if no picker had opened.
        ASSERT_TRUE(visit.seen) << "no picker opened";
        EXPECT_EQ(visit.initial_name, L"") << "the picker must start without a file name";
        EXPECT_EQ(text_of(entry), c.choice.wstring());
        if (!c.filter_names.empty()) {
            // Asserted, not expected, because types[0] is read next and must exist.
            ASSERT_EQ(visit.types.size(), 1u) << "exactly one type filter";
            // Only the start is compared, so the entry may go on after the name.
            EXPECT_TRUE(visit.types[0].starts_with(c.filter_names[0])) << to_utf8(visit.types[0]);
        }
    }
}

TEST_F(pickers, cancelling_keeps_the_fields_text) {
    // One text for each row, indexed by row below, so there must be no more than three rows. The
    // outer spaces of the second text and the leading dash of the third would show any trimming or
    // rewriting on cancel.
    const std::array<std::wstring, 3> before{L"C:\\before\\path", L"  \u56FE\u6807 typed.ico ",
                                             L"-out"};
    const auto& rows = window().path_rows;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        const HWND entry = rows[row].path;
        SendMessageW(entry, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(before[row].c_str()));
        // type_in stays empty, which makes drive_picker cancel.
        picker_visit visit;
        press(rows[row].browse, {drive_picker(visit)});
        ASSERT_TRUE(visit.seen);
        EXPECT_EQ(text_of(entry), before[row]);
    }
}

// Every attempt to make a picker fails as it would when the system is out of memory.
class failing_item_dialog final : public class_stand_in {
public:
    failing_item_dialog() : class_stand_in(CLSID_FileOpenDialog) {}

private:
    // A COM method that fails must still leave its out pointer null.
    HRESULT make(REFIID, void** object) override {
        *object = nullptr;
        return E_OUTOFMEMORY;
    }
};

// A picker that cannot be made says why in the error box, in the system's words, and the field
// keeps what it held.
TEST_F(pickers, a_picker_that_cannot_open_shows_the_error_box_and_keeps_the_fields_text) {
    const auto& rows = window().path_rows;
    std::vector<bool> picker_opened(rows.size(), false);
    std::vector<seen_box> boxes;
    {
        failing_item_dialog failing;
        ASSERT_TRUE(failing.registered());
        for (std::size_t row = 0; row < rows.size(); ++row) {
            SendMessageW(rows[row].path, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"C:\\kept.py"));
            const modal_handler read_then_close = read_box(boxes);
            press(rows[row].browse, {[&, row](HWND modal) {
                      // If a picker opens after all, it is noted and cancelled so that the press
                      // can end; the failure is reported after the loop, with its row.
                      if (control_of(modal, file_name_box_id) != nullptr) {
                          picker_opened[row] = true;
                          PostMessageW(modal, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                          return;
                      }
                      read_then_close(modal);
                  }});
        }
        // Read inside the block, while the object that counts still exists. The 3 stands for one
        // attempt from each of the three rows.
        EXPECT_EQ(failing.attempts(), 3) << "each press must have tried to make its picker";
    }
    // Taken from the same error code at run time, so the expected text follows the system's
    // language.
    const std::wstring description = system_text(static_cast<unsigned long>(E_OUTOFMEMORY));
    // Without this, a box showing the heading line with nothing after it would match the expected
    // text.
    ASSERT_FALSE(description.empty()) << "the system has no words for E_OUTOFMEMORY";
    ASSERT_EQ(boxes.size(), rows.size()) << "one box for each press";
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(picker_opened[row]) << "the picker opened all the same";
        EXPECT_EQ(boxes[row].title, L"错误");
        EXPECT_EQ(boxes[row].text, L"发生错误：\n" + description) << to_utf8(boxes[row].text);
        EXPECT_EQ(boxes[row].icon, LoadIconW(nullptr, IDI_ERROR));
        EXPECT_EQ(text_of(rows[row].path), L"C:\\kept.py");
    }
    // With the stand-in gone again, the picker opens as before.
    picker_visit visit;
    press(window().path_rows[0].browse, {drive_picker(visit)});
    EXPECT_TRUE(visit.seen);
}

// The names the picker's file list shows, read once it has settled.
std::vector<std::wstring> listed_names(HWND dialog) {
    std::vector<std::wstring> names;
    // Read from the inside out: each window found is the parent for the next search, from the
    // dialog through the browser control and the shell view to the list itself.
    const HWND list = FindWindowExW(
        FindWindowExW(FindWindowExW(dialog, nullptr, L"ExplorerBrowserControl", nullptr), nullptr,
                      L"SHELLDLL_DefView", nullptr),
        nullptr, L"SysListView32", nullptr);
    if (list == nullptr) {
        // A marker in place of an empty result, so that a failed comparison tells a missing list
        // from an empty folder.
        return {L"<no file list>"};
    }
    const auto count = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
    for (LRESULT index = 0; index < count; ++index) {
        wchar_t name[MAX_PATH] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = name;
        item.cchTextMax = MAX_PATH;
        // The system does not carry this message's pointers across processes, so the dialog must
        // belong to the test's own process.
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        names.emplace_back(name);
    }
    // Sorting makes the result independent of the order shown; the expected lists in the cases are
    // written in sorted order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(pickers, the_type_filter_lists_only_matching_files) {
    // Of these ten files, two belong to the script filter and six to the icon filter; notes.txt
    // and readme.md must appear under neither.
    for (const wchar_t* name : {L"app.py", L"notes.txt", L"icon.ico", L"pic.png", L"c.jpg",
                                L"photo.jpeg", L"a.bmp", L"b.gif", L"readme.md", L"run.pyw"}) {
        write_file(scratch_.path() / name, "x");
    }
    struct case_ {
        std::size_t row;
        std::vector<std::wstring> listed;
    };
    const std::vector<case_> cases{
        {0, {L"app.py", L"run.pyw"}}, // a windowed script too
        {1, {L"a.bmp", L"b.gif", L"c.jpg", L"icon.ico", L"photo.jpeg", L"pic.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        std::vector<std::wstring> listed;
        press(window().path_rows.at(c.row).browse, {[&](HWND dialog) {
                  // Typing a folder and confirming goes into it.
                  const std::wstring folder = scratch_.path().wstring();
                  SendMessageW(control_of(dialog, file_name_box_id), WM_SETTEXT, 0,
                               reinterpret_cast<LPARAM>(folder.c_str()));
                  // Sent, unlike the final Cancel, so the dialog has handled the folder name
                  // before the wait begins. The files may still turn up later.
                  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                  wait_on(
                      [&] {
                          // Each poll overwrites listed, so the last reading is what gets compared
                          // after the press. For row 0 the wait ends once app.py appears, and the
                          // comparison then checks that run.pyw is there and nothing else is.
                          listed = listed_names(dialog);
                          return std::find(listed.begin(), listed.end(), c.listed.front()) !=
                                 listed.end();
                      },
                      "the picker to list the typed folder");
                  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
              }});
        EXPECT_EQ(listed, c.listed);
    }
}

} // namespace
} // namespace exe_packer::win32::testing
