// A stand-in for the shell's last step in opening the file manager, for one test: the program
// names its target to the shell as it always does (SHParseDisplayName from UTF-16), and hands
// the item to this instead of SHOpenFolderAndSelectItems or ShellExecuteEx, which records the
// item's path and how it was to be shown, and answers as the test says.
#pragma once

#include <optional>
#include <string>
#include <windows.h>

namespace exe_packer::win32::testing {

struct shown_item {
    std::wstring path; // the item's file system path, as the shell names it
    bool select = false;
    bool operator==(const shown_item&) const = default;
};

class shell_stand_in {
public:
    // answer: what the stand-in returns to the program (S_OK, or a failure).
    explicit shell_stand_in(HRESULT answer = S_OK);
    shell_stand_in(const shell_stand_in&) = delete;
    shell_stand_in& operator=(const shell_stand_in&) = delete;
    ~shell_stand_in();

    // The item the program handed over; nullopt when it handed none.
    [[nodiscard]] std::optional<shown_item> shown() const;
    [[nodiscard]] int calls() const;
};

} // namespace exe_packer::win32::testing
