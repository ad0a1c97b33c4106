// The exe-packer.exe of the Windows zip, unpacked as a user unpacks it: its version resource
// reads back the release's version and texts, Explorer finds its icon, it imports only the two
// DLLs Windows maps before its code runs and keeps the imports of imports in System32, and
// started on its own it opens its window and ends when that is closed.
//
//   released_exe_test <exe-packer.exe> <version> <copyright>
#include "pe_image.h"
#include "platform/unique_handle.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace {

// Filled by wmain before RUN_ALL_TESTS and only read by the tests. The path has passed through
// native_path, so its separators are backslashes, which the folder lookup in the window test
// relies on.
std::wstring program;
std::wstring version;
std::wstring copyright;

constexpr std::wstring_view window_title = L"Python \x8F6C EXE \x6253\x5305\x5668";

// A path of the Unix side as Wine names it (Z:\...); a Windows path unchanged.
std::wstring native_path(std::wstring path) {
    // Only a path with a leading slash gets the drive: /tmp/a.exe becomes Z:\tmp\a.exe, while
    // dist/a.exe only has its slash turned.
    if (path.starts_with(L'/')) {
        path.insert(0, L"Z:");
    }
    for (auto& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

// Reads the whole version resource into a buffer. An empty result means failure, so each caller
// asserts that it is not empty before querying it.
std::vector<BYTE> version_info() {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    std::vector<BYTE> data(size);
    if (size == 0 || !GetFileVersionInfoW(program.c_str(), 0, size, data.data())) {
        data.clear();
    }
    return data;
}

// One string of a language block, or nothing when the block or the value is missing.
std::wstring version_string(const std::vector<BYTE>& info, const std::wstring& block,
                            const std::wstring& name) {
    const std::wstring query = L"\\StringFileInfo\\" + block + L"\\" + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), query.c_str(), &value, &length) || length == 0) {
        return {};
    }
    // The value points into info's buffer, so it is copied out here, up to its terminating null.
    return static_cast<const wchar_t*>(value);
}

// "1.2.3" as the two words of a fixed version: 1.2.3.0.
std::pair<DWORD, DWORD> fixed_version(const std::wstring& text) {
    // Parts that the text leaves out stay zero. The text must hold only digits and dots, since
    // every other character would be counted as a digit.
    std::array<DWORD, 4> parts{};
    size_t part = 0;
    for (const wchar_t c : text) {
        if (c == L'.') {
            ++part;
        } else if (part < parts.size()) {
            parts.at(part) = parts.at(part) * 10 + static_cast<DWORD>(c - L'0');
        }
    }
    // MAKELONG takes the low word first, so the minor number precedes the major one. 1.2.3 gives
    // the parts 1, 2, 3, 0 and the words 0x00010002 and 0x00030000.
    return {MAKELONG(parts[1], parts[0]), MAKELONG(parts[3], parts[2])};
}

TEST(released_exe, fixed_version_is_the_release) {
    const auto info = version_info();
    ASSERT_FALSE(info.empty()) << "no version resource";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // fixed points into info, which therefore has to stay alive and unchanged while the fields are
    // compared.
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const auto [most, least] = fixed_version(version);
    EXPECT_EQ(fixed->dwFileVersionMS, most);
    EXPECT_EQ(fixed->dwFileVersionLS, least);
    EXPECT_EQ(fixed->dwProductVersionMS, most);
    EXPECT_EQ(fixed->dwProductVersionLS, least);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST(released_exe, names_chinese_and_neutral_blocks) {
    const auto info = version_info();
    ASSERT_FALSE(info.empty()) << "no version resource";
    struct language_and_code_page {
        WORD language;
        WORD code_page;
    };
    language_and_code_page* translations = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translations), &length));
    std::set<std::pair<WORD, WORD>> listed;
    // length is in bytes here, so dividing by the four-byte pair gives the number of translations.
    for (UINT i = 0; i < length / sizeof(language_and_code_page); ++i) {
        listed.emplace(translations[i].language, translations[i].code_page);
    }
    // Code page 1200 is 0x04B0, so these pairs correspond to the blocks 080404B0 and 000004B0 read
    // in the next test. Comparing sets ignores the order in the resource but fails on a missing or
    // additional pair.
    const std::set<std::pair<WORD, WORD>> expected{{0x0804, 1200}, {0x0000, 1200}};
    EXPECT_EQ(listed, expected);
}

TEST(released_exe, every_block_reads_back_the_release) {
    const auto info = version_info();
    ASSERT_FALSE(info.empty()) << "no version resource";
    const std::vector<std::pair<std::wstring, std::wstring>> values{
        {L"FileDescription", std::wstring(window_title)},
        {L"ProductName", L"exe-packer"},
        {L"FileVersion", version},
        {L"ProductVersion", version},
        {L"LegalCopyright", copyright},
        {L"OriginalFilename", L"exe-packer.exe"},
    };
    for (const std::wstring block : {L"080404B0", L"000004B0"}) {
        for (const auto& [name, value] : values) {
            EXPECT_EQ(version_string(info, block, name), value)
                << "block " << std::string(block.begin(), block.end()) << ", "
                << std::string(name.begin(), name.end());
        }
    }
}

// Lets unique_ptr own a module handle, so that it is released even when an ASSERT leaves the test
// early.
struct module_free {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using unique_module = std::unique_ptr<std::remove_pointer_t<HMODULE>, module_free>;

// The first icon group in resource order, the one Explorer shows for the file.
BOOL CALLBACK take_first_name(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
    *reinterpret_cast<std::uintptr_t*>(first) = reinterpret_cast<std::uintptr_t>(name);
    return FALSE;
}

#pragma pack(push, 2)
// The packing keeps an entry at 14 bytes, as it is stored in the resource. With default alignment
// it would grow to 16, and every entry after the first would be read from the wrong place.
struct icon_group_entry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bit_count;
    DWORD bytes;
    WORD id;
};
struct icon_group_header {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

TEST(released_exe, file_icon_has_the_sizes_explorer_asks_for) {
    // Mapped as data, the program's resources can be read without running any of its code.
    const unique_module image(LoadLibraryExW(
        program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(image) << "cannot load the program as data";
    std::uintptr_t first = 0;
    EnumResourceNamesW(image.get(), RT_GROUP_ICON, take_first_name,
                       reinterpret_cast<LONG_PTR>(&first));
    // The value stays 0 when there is no icon group, and a string name would give a pointer value,
    // so only the integer name 1 passes.
    ASSERT_EQ(first, 1u) << "the first icon group is not the program's icon 1";

    const HRSRC group = FindResourceW(image.get(), MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* header =
        static_cast<const icon_group_header*>(LockResource(LoadResource(image.get(), group)));
    ASSERT_NE(header, nullptr);
    const auto* entries = reinterpret_cast<const icon_group_entry*>(header + 1);
    std::set<int> sizes;
    for (WORD i = 0; i < header->count; ++i) {
        // A byte cannot hold 256, so the format stores that width as 0.
        const int width = entries[i].width == 0 ? 256 : entries[i].width;
        sizes.insert(width);
        EXPECT_EQ(entries[i].bit_count, 32) << width << " px";
    }
    EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));

    // Each size also makes an icon the system can draw.
    for (const int size : {16, 32, 256}) {
        const HICON icon = static_cast<HICON>(
            LoadImageW(image.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
        ASSERT_NE(icon, nullptr) << size << " px";
        ICONINFO parts{};
        // GetIconInfo creates new bitmaps for colour and mask. They belong to the caller and are
        // deleted below, separately from the icon.
        ASSERT_TRUE(GetIconInfo(icon, &parts));
        BITMAP colour{};
        GetObjectW(parts.hbmColor, sizeof(colour), &colour);
        EXPECT_EQ(colour.bmWidth, size);
        DeleteObject(parts.hbmColor);
        DeleteObject(parts.hbmMask);
        DestroyIcon(icon);
    }
}

// Carries the search through EnumWindows: process_id goes in, and window stays null unless a match
// is found.
struct found_window {
    DWORD process_id = 0;
    HWND window = nullptr;
};

BOOL CALLBACK find_visible_top_level(HWND window, LPARAM found_address) {
    auto& found = *reinterpret_cast<found_window*>(found_address);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The visibility and owner checks skip hidden helper windows and owned ones such as dialogs,
    // leaving a main window of the process.
    if (owner == found.process_id && IsWindowVisible(window) &&
        GetWindow(window, GW_OWNER) == nullptr) {
        found.window = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring text_of(HWND window) {
    // The extra character makes room for the terminating null. The resize then cuts the text to
    // the count actually copied, which may be less than the length announced.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

TEST(released_exe, loads_no_dll_from_its_own_folder) {
    const exe_packer::testing::mapped_image image(program);
    ASSERT_TRUE(image.loaded()) << "cannot map the program";
    // Comparing whole sets makes an additional import fail as well as a missing one.
    EXPECT_EQ(image.imported_dlls(), (std::set<std::string>{"KERNEL32.DLL", "MSVCRT.DLL"}));
    // Comparing with a filled optional also fails when the image yields no flags at all.
    EXPECT_EQ(image.dependent_load_flags(), std::optional<WORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
}

TEST(released_exe, opens_its_window_and_ends_when_it_is_closed) {
    // Started in a folder of its own, as from Explorer: the folder that holds it.
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    // CreateProcessW may write to its command line, so it needs a modifiable buffer. The quotes
    // keep a path with spaces together as one argument.
    std::wstring command_line = L"\"" + program + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, folder.c_str(), &startup, &started))
        << "cannot start the program: error " << GetLastError();
    const exe_packer::win32::unique_handle process(started.hProcess);
    const exe_packer::win32::unique_handle thread(started.hThread);

    // The program waits for input once its window is up and its message loop runs.
    constexpr DWORD at_most_ms = 60'000;
    // This has to precede the window search, which looks only once and could otherwise run before
    // the window exists. A timeout or an error gives a nonzero result.
    ASSERT_EQ(WaitForInputIdle(process.get(), at_most_ms), 0u) << "the program never got idle";
    found_window found{started.dwProcessId};
    EnumWindows(find_visible_top_level, reinterpret_cast<LPARAM>(&found));
    ASSERT_NE(found.window, nullptr) << "no visible window of the program";
    EXPECT_EQ(text_of(found.window), window_title);
    // Finds only a direct child of the window, by its class and its exact caption.
    EXPECT_NE(FindWindowExW(found.window, nullptr, L"Button", L"\x5F00\x59CB\x6253\x5305"), nullptr)
        << "no 开始打包 button in the window";

    // Posting returns at once, so the wait below with its time limit covers the whole shutdown.
    PostMessageW(found.window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), at_most_ms), WAIT_OBJECT_0)
        << "the program did not end when its window was closed";
    // Starting from 1 keeps a failed query from passing as a successful exit.
    DWORD status = 1;
    GetExitCodeProcess(process.get(), &status);
    EXPECT_EQ(status, 0u);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // GoogleTest removes its own flags from argc and argv, so the count is checked only
    // afterwards: the program name and three arguments.
    testing::InitGoogleTest(&argc, argv);
    if (argc != 4) {
        fwprintf(stderr, L"usage: released_exe_test <exe-packer.exe> <version> <copyright>\n");
        return 2;
    }
    program = native_path(argv[1]);
    version = argv[2];
    copyright = argv[3];
    return RUN_ALL_TESTS();
}
