#include "boxes/report_font.h"

#include "platform/device_context.h"
#include "platform/message_font.h"
#include "platform/system_failure.h"

#include <array>
#include <cwchar>
#include <optional>

namespace exe_packer::win32 {
namespace {

// Fixed-pitch faces with Chinese characters twice as wide as their Latin letters.
constexpr std::array<const wchar_t*, 2> faces_with_chinese{L"NSimSun", L"Noto Sans Mono CJK SC"};

unique_font create_font(const LOGFONTW& wanted) {
    unique_font font(CreateFontIndirectW(&wanted));
    if (!font) {
        throw system_failure(GetLastError());
    }
    return font;
}

LOGFONTW fixed_pitch(LOGFONTW font, const wchar_t* face) {
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    return font;
}

// The face at height, if the system has it and it keeps columns.
std::optional<unique_font> face_keeping_columns(HWND window, const LOGFONTW& wanted) {
    unique_font font = create_font(wanted);
    const font_dc dc(window, font.get());
    std::array<wchar_t, LF_FACESIZE> face{};
    if (GetTextFaceW(dc.get(), static_cast<int>(face.size()), face.data()) == 0 ||
        _wcsicmp(face.data(), wanted.lfFaceName) != 0 || !keeps_columns(window, font.get())) {
        return std::nullopt;
    }
    return font;
}

int width_of(HDC dc, const wchar_t* text) {
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &size)) {
        return -1;
    }
    return static_cast<int>(size.cx);
}

} // namespace

bool keeps_columns(HWND window, HFONT font) {
    const font_dc dc(window, font);
    const int column = width_of(dc.get(), L"M");
    return column > 0 && width_of(dc.get(), L"i") == column &&
           width_of(dc.get(), L"\u4E2D") == 2 * column &&
           width_of(dc.get(), L"\uFF0C") == 2 * column;
}

unique_font create_report_font(HWND window, UINT dpi) {
    const unique_font message_font = create_message_font(dpi);
    LOGFONTW message{};
    if (GetObjectW(message_font.get(), sizeof(message), &message) == 0) {
        throw system_failure(GetLastError());
    }
    // A Latin letter half as wide as a Chinese character needs no rounding at an even height.
    const LONG even = message.lfHeight % 2 == 0
                          ? message.lfHeight
                          : message.lfHeight + (message.lfHeight < 0 ? -1 : 1);
    for (const wchar_t* face : faces_with_chinese) {
        for (const LONG height : {message.lfHeight, even}) {
            LOGFONTW wanted = fixed_pitch(message, face);
            wanted.lfHeight = height;
            if (std::optional<unique_font> found = face_keeping_columns(window, wanted)) {
                return std::move(*found);
            }
        }
    }
    return create_font(fixed_pitch(message, L""));
}

} // namespace exe_packer::win32
