/*
 * Brings text in the locale's encoding to UTF-8 by way of QString's UTF-16, unless the codeset is
 * UTF-8 already.
 */
#include "platform/locale_decoding.h"

#include "packaging/text_decoding.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <langinfo.h>
#include <utility>

namespace exe_packer::qt {

std::string locale_codeset() {
    // A later call may overwrite the C library's string, so the caller gets a copy.
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset == nullptr ? std::string() : std::string(codeset);
}

std::string locale_text_to_utf8(std::string_view bytes, std::string_view codeset) {
    if (is_utf8_codeset(codeset)) {
        return std::string(bytes);
    }
    // The copy supplies the terminating null that a string_view may lack. With GB18030 known to
    // Qt, bytes C8 B7 decode to U+786E and leave as E7 A1 AE.
    QStringDecoder decoder(std::string(codeset).c_str());
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringDecoder::System);
    }
    const QString text =
        decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    const QByteArray utf8 = text.toUtf8();
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

std::string standard_error_to_utf8(std::string bytes, std::string_view codeset) {
    return decode_tool_output(std::move(bytes), [codeset](std::string_view undecided) {
        return locale_text_to_utf8(undecided, codeset);
    });
}

} // namespace exe_packer::qt
