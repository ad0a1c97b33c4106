// What exe-packer.exe carries: its manifest (visual styles, per-monitor DPI awareness), its
// version resource, ordinary imports of nothing but the two DLLs Windows maps before any code
// runs, a load configuration that keeps the imports of imports in System32, and the hardening
// of its header.
#include "pe_image.h"
#include "ui_driver.h"

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <windows.h>

namespace exe_packer::win32::testing {
namespace {

using exe_packer::testing::mapped_image;

// Examines the built program as a file; no test here starts it. The manifest is read through the
// resource calls from a module loaded as data, which unique_module frees by way of module_free,
// and the version block is read by path alone. Imports, load configuration and header come from
// mapped_image, whose loaded() has to be asserted before anything else is asked of it.
struct module_free {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using unique_module = std::unique_ptr<std::remove_pointer_t<HMODULE>, module_free>;

std::wstring program_path() {
    return native_path(EXE_PACKER_PROGRAM);
}

// Copies the resource out, so the text outlives the module. The length comes from SizeofResource
// because the data need not end in a null. A missing manifest gives an empty string, on which the
// searches for required entries fail.
std::string manifest_of(HMODULE program) {
    const HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (found == nullptr) {
        return {};
    }
    const HGLOBAL loaded = LoadResource(program, found);
    return std::string(static_cast<const char*>(LockResource(loaded)),
                       SizeofResource(program, found));
}

TEST(executable, embeds_a_manifest_for_visual_styles_and_per_monitor_dpi) {
    // Loaded as data, the program has neither its code run nor its imports resolved.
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
    // Zero means there is no version resource; stopping here keeps the calls below from working on
    // an empty buffer.
    ASSERT_GT(size, 0u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    // VerQueryValueW sets this to point into data, so it is not freed and is valid only as long as
    // the vector.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // The high word is the major version: 0x00010002 gives 1.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1u);
    wchar_t* name = nullptr;
    // The string block is named by language and code page, so the query fails if the resource is
    // built under another pair, even with the right name in it.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\080404B0\\OriginalFilename",
                               reinterpret_cast<void**>(&name), &length));
    EXPECT_EQ(std::wstring(name), L"exe-packer.exe");
}

// Anything else would be looked for in the program's own folder before the program could say
// otherwise; every other DLL is loaded later, on its first use.
TEST(executable, imports_only_kernel32_and_msvcrt_before_its_code_runs) {
    const mapped_image image(program_path());
    ASSERT_TRUE(image.loaded()) << "cannot map " << EXE_PACKER_PROGRAM;
    // The sets must be equal: a missing DLL fails the test just as an extra one does.
    EXPECT_EQ(image.imported_dlls(), (std::set<std::string>{"KERNEL32.DLL", "MSVCRT.DLL"}));
}

TEST(executable, has_a_load_configuration_that_keeps_dependent_dlls_in_system32) {
    const mapped_image image(program_path());
    ASSERT_TRUE(image.loaded()) << "cannot map " << EXE_PACKER_PROGRAM;
    // Comparing with a filled optional makes an absent value fail without being dereferenced.
    EXPECT_EQ(image.dependent_load_flags(), std::optional<WORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
}

TEST(executable, is_a_gui_program_with_aslr_and_dep) {
    const mapped_image image(program_path());
    ASSERT_TRUE(image.loaded()) << "cannot map " << EXE_PACKER_PROGRAM;
    const IMAGE_OPTIONAL_HEADER64& header = image.headers().OptionalHeader;
    // The fields below are read through the 64-bit layout, which fits only if this magic number
    // matches.
    EXPECT_EQ(header.Magic, IMAGE_NT_OPTIONAL_HDR64_MAGIC);
    EXPECT_EQ(header.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);
    for (const WORD flag :
         {IMAGE_DLLCHARACTERISTICS_HIGH_ENTROPY_VA, IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE,
          IMAGE_DLLCHARACTERISTICS_NX_COMPAT}) {
        // Flags are tested one by one so that a failure names the missing bit: 0x0140 passes for
        // 0x0040 and 0x0100 but fails for 0x0020.
        EXPECT_EQ(header.DllCharacteristics & flag, flag) << "DllCharacteristics lacks " << flag;
    }
}

TEST(executable, is_one_file_with_no_dll_beside_it) {
    const std::filesystem::path folder = std::filesystem::path(program_path()).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::wstring extension = entry.path().extension().wstring();
        // Lower-cased first, so that a file ending in .DLL is caught as well.
        std::transform(extension.begin(), extension.end(), extension.begin(), ::towlower);
        EXPECT_NE(extension, L".dll") << entry.path().filename().string();
    }
}

} // namespace
} // namespace exe_packer::win32::testing
