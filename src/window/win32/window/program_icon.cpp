#include "window/program_icon.h"

#include "icon_resource.h"

namespace exe_packer::win32 {
namespace {

using load_icon_with_scale_down = HRESULT(WINAPI*)(HINSTANCE, PCWSTR, int, int, HICON*);

// Common Controls 6 has LoadIconWithScaleDown, but the import library of the cross build does
// not name it: it is looked up in the comctl32 the manifest gave the program.
load_icon_with_scale_down scale_down_loader() {
    HMODULE comctl32 = GetModuleHandleW(L"comctl32.dll");
    if (comctl32 == nullptr) {
        comctl32 = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    if (comctl32 == nullptr) {
        return nullptr;
    }
    // Through void*: FARPROC stands for any signature.
    return reinterpret_cast<load_icon_with_scale_down>(
        reinterpret_cast<void*>(GetProcAddress(comctl32, "LoadIconWithScaleDown")));
}

// The resource's image of that size, or else scaled down from a larger one rather than up from
// a smaller one, as the shell draws it.
unique_icon load_icon(HINSTANCE instance, int size) {
    const PCWSTR name = MAKEINTRESOURCEW(EXE_PACKER_ICON_ID);
    if (const load_icon_with_scale_down load = scale_down_loader(); load != nullptr) {
        HICON icon = nullptr;
        if (SUCCEEDED(load(instance, name, size, size, &icon))) {
            return unique_icon(icon);
        }
        return {};
    }
    // Without Common Controls 6: the nearest image, scaled by the system.
    return unique_icon(
        static_cast<HICON>(LoadImageW(instance, name, IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

} // namespace

program_icon set_program_icon(HWND window, HINSTANCE instance, UINT dpi) {
    program_icon icon{load_icon(instance, GetSystemMetricsForDpi(SM_CXICON, dpi)),
                      load_icon(instance, GetSystemMetricsForDpi(SM_CXSMICON, dpi))};
    if (icon.big_icon) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.big_icon.get()));
    }
    if (icon.small_icon) {
        SendMessageW(window, WM_SETICON, ICON_SMALL,
                     reinterpret_cast<LPARAM>(icon.small_icon.get()));
    }
    return icon;
}

} // namespace exe_packer::win32
