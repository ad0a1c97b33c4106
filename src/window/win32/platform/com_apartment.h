// COM for the pickers, on the one thread of the program, for as long as this object lives.
#pragma once

#include "platform/system_failure.h"

#include <objbase.h>

namespace exe_packer::win32 {

class com_apartment {
public:
    com_apartment() {
        const HRESULT status =
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        if (FAILED(status)) {
            throw system_failure(static_cast<DWORD>(status));
        }
    }
    com_apartment(const com_apartment&) = delete;
    com_apartment& operator=(const com_apartment&) = delete;
    ~com_apartment() { CoUninitialize(); }
};

} // namespace exe_packer::win32
