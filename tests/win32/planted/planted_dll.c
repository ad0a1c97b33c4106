/* A DLL planted beside the program under the name of a system DLL: once loaded, it appends its
   own path to the file that EXE_PACKER_PLANTED_LOG names, one line each time. It exports
   nothing, as most such files found in a Downloads folder would not export what is expected. */
#include <windows.h>

void planted_log_append(const wchar_t* what);

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID reserved) {
    (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        wchar_t path[MAX_PATH];
        if (GetModuleFileNameW(self, path, MAX_PATH) != 0) {
            planted_log_append(path);
        }
    }
    return TRUE;
}
