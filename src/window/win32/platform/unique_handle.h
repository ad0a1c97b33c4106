// Owners for the kernel and GDI handles the front end opens.
#pragma once

#include <utility>
#include <windows.h>

namespace exe_packer::win32 {

// Owns one handle and closes it as Traits says. Traits::none() is the value meaning "none".
template <typename Traits> class unique_resource {
public:
    using handle_type = typename Traits::handle_type;

    unique_resource() = default;
    explicit unique_resource(handle_type handle) : handle_(handle) {}
    unique_resource(const unique_resource&) = delete;
    unique_resource& operator=(const unique_resource&) = delete;
    unique_resource(unique_resource&& other) noexcept : handle_(other.release()) {}
    unique_resource& operator=(unique_resource&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    ~unique_resource() { reset(); }

    [[nodiscard]] handle_type get() const { return handle_; }
    [[nodiscard]] bool valid() const { return handle_ != Traits::none(); }
    explicit operator bool() const { return valid(); }

    handle_type release() { return std::exchange(handle_, Traits::none()); }
    void reset(handle_type handle = Traits::none()) {
        if (valid()) {
            Traits::close(handle_);
        }
        handle_ = handle;
    }

private:
    handle_type handle_ = Traits::none();
};

// Process, thread, event and pipe handles: null means none.
struct kernel_handle_traits {
    using handle_type = HANDLE;
    static HANDLE none() { return nullptr; }
    static void close(HANDLE handle) { CloseHandle(handle); }
};
using unique_handle = unique_resource<kernel_handle_traits>;

// CreateFileW and CreateNamedPipeW report failure with INVALID_HANDLE_VALUE.
struct file_handle_traits {
    using handle_type = HANDLE;
    static HANDLE none() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE handle) { CloseHandle(handle); }
};
using unique_file = unique_resource<file_handle_traits>;

struct font_traits {
    using handle_type = HFONT;
    static HFONT none() { return nullptr; }
    static void close(HFONT font) { DeleteObject(font); }
};
using unique_font = unique_resource<font_traits>;

// Icons loaded from a resource at a size of the program's choosing (LoadIconWithScaleDown):
// owned, unlike the shared icons LoadIcon hands out.
struct icon_traits {
    using handle_type = HICON;
    static HICON none() { return nullptr; }
    static void close(HICON icon) { DestroyIcon(icon); }
};
using unique_icon = unique_resource<icon_traits>;

} // namespace exe_packer::win32
