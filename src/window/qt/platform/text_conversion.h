// The core's UTF-8 texts as QString, at the boundary of the Qt front end.
#pragma once

#include <QString>
#include <string_view>

namespace exe_packer::qt {

inline QString from_utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace exe_packer::qt
