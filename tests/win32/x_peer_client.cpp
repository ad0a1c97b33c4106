/*
 * Turns Windows paths into the Unix names and percent-encoded URIs that an X program understands,
 * and launches the peer program with such arguments. The naming half depends on a Wine-only
 * export, so outside Wine names come back empty.
 */
#include "x_peer_client.h"

#include "packaging/windows_command_line.h"
#include "platform/text_conversion.h"
#include "ui_driver.h"

#include <string_view>
#include <windows.h>

namespace exe_packer::win32::testing {

const std::string& x_peer_program() {
    static const std::string program = EXE_PACKER_X_PEER;
    return program;
}

std::string unix_name(const std::filesystem::path& path) {
    using converter = char*(CDECL*)(const wchar_t*);
    // Looked up at run time because Windows' own kernel32 lacks this export; linking to it
    // directly would stop the program loading there.
    const auto convert = reinterpret_cast<converter>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (convert == nullptr) {
        return {};
    }
    char* name = convert(path.c_str());
    if (name == nullptr) {
        return {};
    }
    std::string result(name);
    // The string was allocated on the process heap, so it is copied first and then released here.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

std::string file_uri(const std::filesystem::path& path) {
    static constexpr std::string_view digits = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : unix_name(path)) {
        // Unsigned, so bytes above 127 cannot give a negative index into digits.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' || byte == '.' ||
            byte == '_' || byte == '~') {
            uri.push_back(c);
        } else {
            // A space, 0x20, has halves 2 and 0 and becomes "%20".
            uri += {'%', digits[byte >> 4], digits[byte & 15]};
        }
    }
    return uri;
}

bool start_x_peer(const std::vector<std::string>& arguments) {
    std::vector<std::string> cmd{to_utf8(native_path(x_peer_program()))};
    cmd.insert(cmd.end(), arguments.begin(), arguments.end());
    // Kept in a modifiable string because CreateProcessW may write to its command line buffer.
    std::wstring command_line = to_utf16(build_windows_command_line(cmd));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &started)) {
        return false;
    }
    // Closing both handles leaves the process running.
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    return true;
}

} // namespace exe_packer::win32::testing
