#include "standard_error_text.h"

#include <QStringDecoder>
#include <cctype>
#include <langinfo.h>

namespace exe_packer::qt {

namespace {

bool is_utf8(std::string_view codeset) {
    std::string name;
    for (const char c : codeset) {
        if (c != '-' && c != '_') {
            name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    return name == "utf8";
}

} // namespace

std::string locale_codeset() {
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset == nullptr ? std::string() : std::string(codeset);
}

std::string standard_error_to_utf8(const QByteArray& bytes, std::string_view codeset) {
    if (is_utf8(codeset)) {
        return bytes.toStdString();
    }
    QStringDecoder decoder(std::string(codeset).c_str());
    if (!decoder.isValid()) {
        decoder = QStringDecoder(QStringDecoder::System);
    }
    const QString text = decoder.decode(bytes);
    return text.toUtf8().toStdString();
}

} // namespace exe_packer::qt
