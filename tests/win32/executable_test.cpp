// What exe-packer.exe carries: its manifest (visual styles, per-monitor DPI awareness), its
// version resource, and imports from nothing but the system's own DLLs.
#include "ui_driver.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

struct module_free {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using unique_module = std::unique_ptr<std::remove_pointer_t<HMODULE>, module_free>;

std::wstring program_path() {
    return native_path(EXE_PACKER_PROGRAM);
}

std::string manifest_of(HMODULE program) {
    const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr) {
        return {};
    }
    const HGLOBAL loaded = LoadResource(program, found);
    return std::string(static_cast<const char*>(LockResource(loaded)),
                       SizeofResource(program, found));
}

// The DLL names in the import directory, upper case.
std::set<std::string> imported_dlls(const std::wstring& path) {
    const unique_module image(LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES));
    std::set<std::string> names;
    if (!image) {
        return names;
    }
    const auto* base = reinterpret_cast<const BYTE*>(image.get());
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* entry =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        std::string name(reinterpret_cast<const char*>(base + entry->Name));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        names.insert(name);
    }
    return names;
}

TEST(executable, embeds_a_manifest_for_visual_styles_and_per_monitor_dpi) {
    const unique_module program(
        LoadLibraryExW(program_path().c_str(), nullptr,
                       LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    ASSERT_TRUE(program) << "cannot load " << EXE_PACKER_PROGRAM;
    const std::string manifest = manifest_of(program.get());
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("PerMonitorV2"), std::string::npos);
    EXPECT_EQ(manifest.find("activeCodePage"), std::string::npos) << "UTF-8 is not needed";
}

TEST(executable, carries_a_version_resource) {
    const std::wstring path = program_path();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1u);
    wchar_t* name = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\080404B0\\OriginalFilename",
                               reinterpret_cast<void**>(&name), &length));
    EXPECT_EQ(std::wstring(name), L"exe-packer.exe");
}

TEST(executable, imports_only_system_dlls) {
    const std::set<std::string> system{"ADVAPI32.DLL", "COMCTL32.DLL", "COMDLG32.DLL",
                                       "GDI32.DLL",    "KERNEL32.DLL", "MSVCRT.DLL",
                                       "OLE32.DLL",    "OLEAUT32.DLL", "SHELL32.DLL",
                                       "USER32.DLL",   "UCRTBASE.DLL", "SHLWAPI.DLL"};
    const auto imported = imported_dlls(program_path());
    ASSERT_FALSE(imported.empty());
    for (const auto& name : imported) {
        const bool api_set = name.starts_with("API-MS-WIN-");
        EXPECT_TRUE(api_set || system.contains(name)) << name << " is not a system DLL";
    }
}

} // namespace
} // namespace exe_packer::win32::testing
