/*
 * Keeps the request as a property of the window, so whoever has the handle can ask.
 */
#include "window/close_request.h"

namespace exe_packer::win32 {
namespace {

constexpr const wchar_t* close_property = L"exe-packer.close-requested";

} // namespace

void request_close(HWND root) {
    // Only the property's presence counts, so 1 is just a non-null value.
    SetPropW(root, close_property, reinterpret_cast<HANDLE>(1));
}

bool close_requested(HWND root) {
    return GetPropW(root, close_property) != nullptr;
}

void forget_close_request(HWND root) {
    RemovePropW(root, close_property);
}

} // namespace exe_packer::win32
