/* A pyinstaller.exe planted in the program's folder or the working directory: if it is ever
   started, it appends its own path to the file that EXE_PACKER_PLANTED_LOG names. */
#include <windows.h>

void planted_log_append(const wchar_t* what);

int wmain(void) {
    wchar_t path[MAX_PATH];
    if (GetModuleFileNameW(NULL, path, MAX_PATH) != 0) {
        planted_log_append(path);
    }
    return 0;
}
