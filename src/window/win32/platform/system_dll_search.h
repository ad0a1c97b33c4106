// Where the program lets Windows look for DLLs: in System32 alone, never in the program's own
// folder (a Downloads folder, where a planted version.dll or uxtheme.dll may lie) nor in the
// working directory.
#pragma once

namespace exe_packer::win32 {

// Restricts every later DLL load of the process, and the loads those DLLs make in turn, to
// System32. Called first thing in wWinMain: every DLL but KERNEL32 and msvcrt is delay-loaded,
// so none has been loaded before. Throws system_failure when the system refuses.
void search_dlls_in_system32_only();

} // namespace exe_packer::win32
