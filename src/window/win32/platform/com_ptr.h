// A COM interface pointer that releases what it holds: enough of a smart pointer for the
// common item dialogs, without depending on WRL or the compiler's _com_ptr_t.
#pragma once

#include <unknwn.h>
#include <utility>

namespace exe_packer::win32 {

template <typename Interface> class com_ptr {
public:
    com_ptr() = default;
    com_ptr(const com_ptr& other) : pointer_(other.pointer_) {
        if (pointer_ != nullptr) {
            pointer_->AddRef();
        }
    }
    com_ptr(com_ptr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    com_ptr& operator=(com_ptr other) noexcept {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~com_ptr() { reset(); }

    [[nodiscard]] Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    void reset() {
        if (pointer_ != nullptr) {
            std::exchange(pointer_, nullptr)->Release();
        }
    }

    // For functions that hand out a new reference through an out parameter.
    Interface** put() {
        reset();
        return &pointer_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

private:
    Interface* pointer_ = nullptr;
};

} // namespace exe_packer::win32
