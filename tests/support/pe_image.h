// A Windows program's image as the loader sees it: mapped, its imports not resolved, for the
// tests that read its header, its import table and its load configuration.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <windows.h>

namespace exe_packer::testing {

// The program mapped as an image without its imports resolved: its headers and directories
// where the loader finds them.
class mapped_image {
public:
    explicit mapped_image(const std::wstring& path)
        : image_(LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES)) {}

    [[nodiscard]] bool loaded() const { return static_cast<bool>(image_); }
    [[nodiscard]] const BYTE* at(DWORD rva) const {
        return reinterpret_cast<const BYTE*>(image_.get()) + rva;
    }
    [[nodiscard]] const IMAGE_NT_HEADERS64& headers() const {
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0));
        return *reinterpret_cast<const IMAGE_NT_HEADERS64*>(at(dos->e_lfanew));
    }
    [[nodiscard]] const IMAGE_DATA_DIRECTORY& directory(int index) const {
        return headers().OptionalHeader.DataDirectory[index];
    }

    // The DLL names in the import directory, upper case.
    [[nodiscard]] std::set<std::string> imported_dlls() const {
        std::set<std::string> names;
        const IMAGE_DATA_DIRECTORY& imports = directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
        for (const auto* entry =
                 reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(at(imports.VirtualAddress));
             entry->Name != 0; ++entry) {
            std::string name(reinterpret_cast<const char*>(at(entry->Name)));
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            names.insert(name);
        }
        return names;
    }

    // DependentLoadFlags of the load configuration (at 0x4E, still Reserved1 in mingw-w64's
    // header), or nothing when the image has no load configuration that reaches that far.
    [[nodiscard]] std::optional<WORD> dependent_load_flags() const {
        constexpr DWORD offset = 0x4E;
        const IMAGE_DATA_DIRECTORY& entry = directory(IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG);
        if (entry.VirtualAddress == 0 || entry.Size < offset + sizeof(WORD)) {
            return std::nullopt;
        }
        DWORD size = 0;
        std::memcpy(&size, at(entry.VirtualAddress), sizeof(size));
        if (size != entry.Size) {
            return std::nullopt;
        }
        WORD flags = 0;
        std::memcpy(&flags, at(entry.VirtualAddress + offset), sizeof(flags));
        return flags;
    }

private:
    struct module_free {
        void operator()(HMODULE module) const { FreeLibrary(module); }
    };
    std::unique_ptr<std::remove_pointer_t<HMODULE>, module_free> image_;
};

} // namespace exe_packer::testing
