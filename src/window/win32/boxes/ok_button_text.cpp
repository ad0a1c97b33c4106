#include "boxes/ok_button_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <windows.h>

namespace exe_packer::win32 {
namespace {

std::optional<std::wstring> from_mb_get_string(HMODULE user32) {
    using get_string = const wchar_t*(WINAPI*)(UINT);
    // Through void*: FARPROC stands for any signature.
    const auto function = reinterpret_cast<get_string>(
        reinterpret_cast<void*>(GetProcAddress(user32, "MB_GetString")));
    if (function == nullptr) {
        return std::nullopt;
    }
    const wchar_t* text = function(IDOK - 1);
    if (text == nullptr || *text == L'\0') {
        return std::nullopt;
    }
    return std::wstring(text);
}

// Reads a dialog template (DLGTEMPLATE or DLGTEMPLATEEX) word by word, never past its end.
class template_reader {
public:
    explicit template_reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool good() const { return good_; }

    std::uint16_t word() { return static_cast<std::uint16_t>(read(2)); }
    std::uint32_t dword() { return static_cast<std::uint32_t>(read(4)); }
    void skip(std::size_t count) { at_ = count <= bytes_.size() - at_ ? at_ + count : fail(); }
    // Items start on a DWORD boundary of the template.
    void align() { skip((4 - at_ % 4) % 4); }

    // A "string or ordinal": nothing, an ordinal, or a NUL-terminated string.
    std::wstring text() {
        const std::uint16_t first = word();
        if (first == 0) {
            return {};
        }
        if (first == 0xFFFF) {
            word();
            return {};
        }
        std::wstring value(1, static_cast<wchar_t>(first));
        for (std::uint16_t next = word(); good_ && next != 0; next = word()) {
            value.push_back(static_cast<wchar_t>(next));
        }
        return value;
    }

private:
    std::uint64_t read(std::size_t size) {
        if (size > bytes_.size() - at_) {
            fail();
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t index = 0; index < size; ++index) {
            value |= static_cast<std::uint64_t>(bytes_[at_ + index]) << (8 * index);
        }
        at_ += size;
        return value;
    }
    std::size_t fail() {
        good_ = false;
        return bytes_.size();
    }

    std::span<const std::byte> bytes_;
    std::size_t at_ = 0;
    bool good_ = true;
};

// The text of the control with id in a dialog template.
std::optional<std::wstring> control_text(std::span<const std::byte> bytes, unsigned id) {
    template_reader reader(bytes);
    const bool extended = reader.word() == 1 && reader.word() == 0xFFFF;
    std::uint32_t style = 0;
    std::uint16_t items = 0;
    if (extended) {
        reader.skip(8); // help id, extended style
        style = reader.dword();
    } else {
        reader = template_reader(bytes);
        style = reader.dword();
        reader.skip(4); // extended style
    }
    items = reader.word();
    reader.skip(8); // x, y, cx, cy
    reader.text();  // menu
    reader.text();  // class
    reader.text();  // title
    if ((style & DS_SETFONT) != 0) {
        reader.skip(extended ? 6 : 2); // point size (and weight, italic, character set)
        reader.text();                 // typeface
    }
    for (std::uint16_t item = 0; item < items && reader.good(); ++item) {
        reader.align();
        reader.skip(extended ? 20 : 16); // (help id,) styles, x, y, cx, cy
        const unsigned item_id = extended ? reader.dword() : reader.word();
        reader.text(); // class
        std::wstring text = reader.text();
        // Creation data: its size in bytes, which in a DLGTEMPLATE counts the size word too.
        const std::uint16_t data_size = reader.word();
        reader.skip(extended || data_size == 0 ? data_size : data_size - 2U);
        if (reader.good() && item_id == id && !text.empty()) {
            return text;
        }
    }
    return std::nullopt;
}

std::optional<std::wstring> from_message_box_template(HMODULE user32) {
    const HRSRC found = FindResourceW(user32, L"MSGBOX", MAKEINTRESOURCEW(5)); // RT_DIALOG
    if (found == nullptr) {
        return std::nullopt;
    }
    const HGLOBAL loaded = LoadResource(user32, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    return control_text(
        std::span(static_cast<const std::byte*>(data), SizeofResource(user32, found)), IDOK);
}

} // namespace

std::wstring ok_button_text() {
    if (const HMODULE user32 = GetModuleHandleW(L"user32.dll"); user32 != nullptr) {
        if (auto text = from_mb_get_string(user32)) {
            return std::move(*text);
        }
        if (auto text = from_message_box_template(user32)) {
            return std::move(*text);
        }
    }
    return L"OK";
}

} // namespace exe_packer::win32
