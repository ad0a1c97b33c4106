// The system's file manager (Explorer) at a new program or its folder.
#pragma once

#include <shtypes.h>
#include <string>
#include <windows.h>

namespace exe_packer::win32 {

// Opens the file manager. select: target is a file; open the folder that holds it with target
// selected. Otherwise target is a folder; open it. target: UTF-8. Throws system_failure, with the
// system's description, when target cannot be named to the shell, and no_file_manager
// (packaging/packing_host.h) when the shell cannot show it.
void open_in_file_manager(const std::string& target, bool select);

// What finally hands an item to the shell: the item (as the shell names it) and whether to
// select it in its folder or to open it. Returns the shell's status.
using shell_show_item = HRESULT (*)(PCIDLIST_ABSOLUTE item, bool select);

// Puts show in the place of the shell's own calls and returns the one it replaces; a test
// records what would have been opened with it. Null puts the shell's own calls back.
shell_show_item replace_shell_show_item(shell_show_item show);

} // namespace exe_packer::win32
