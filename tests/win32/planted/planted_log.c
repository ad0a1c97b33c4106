/* One line, UTF-8, appended to the planted-load log: with kernel32 alone, since whatever else
   this module imported could itself be a planted file. */
#include <windows.h>

void planted_log_append(const wchar_t* what) {
    wchar_t log_name[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"EXE_PACKER_PLANTED_LOG", log_name, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    char line[4 * MAX_PATH + 2];
    int size = WideCharToMultiByte(CP_UTF8, 0, what, -1, line, (int)sizeof(line) - 2, NULL, NULL);
    if (size <= 0) {
        return;
    }
    line[size - 1] = '\r';
    line[size] = '\n';
    const HANDLE log = CreateFileW(log_name, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (log == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(log, line, (DWORD)size + 1, &written, NULL);
    CloseHandle(log);
}
