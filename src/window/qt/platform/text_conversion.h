// The core's UTF-8 texts as QString and back, at the boundary of the Qt front end.
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

namespace exe_packer::qt {

inline QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The bytes of a UTF-8 QByteArray (QString::toUtf8) for the core, valid while it lives.
inline std::string_view to_view(const QByteArray& utf8) {
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

} // namespace exe_packer::qt
