#include "platform/system_dll_search.h"

#include "platform/system_failure.h"

#include <windows.h>

namespace exe_packer::win32 {

void search_dlls_in_system32_only() {
    if (SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32) == FALSE) {
        throw system_failure(GetLastError());
    }
    // Wine's own uxtheme resolves its delay import of msimg32 along the old search path, which
    // starts in the program's folder; once msimg32 is loaded from System32 that lookup finds it
    // loaded. On Windows the load is merely early. It stays loaded for the life of the process,
    // and a failure costs nothing that this call protects.
    static_cast<void>(LoadLibraryExW(L"msimg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

} // namespace exe_packer::win32
