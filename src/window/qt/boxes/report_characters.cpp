#include "boxes/report_characters.h"

#include "boxes/report_lines.h"

namespace exe_packer::qt {

namespace {

qsizetype units_of(char32_t code) {
    return code >= 0x10000 ? 2 : 1;
}

} // namespace

QString characters_of(std::string_view bytes) {
    QString characters;
    characters.reserve(static_cast<qsizetype>(bytes.size()));
    for (std::size_t at = 0; at < bytes.size();) {
        const utf8_character character = character_at(bytes, at);
        at += character.length;
        if (character.code >= 0x10000) {
            characters.append(QChar(QChar::highSurrogate(character.code)));
            characters.append(QChar(QChar::lowSurrogate(character.code)));
        } else {
            characters.append(QChar(static_cast<char16_t>(character.code)));
        }
    }
    return characters;
}

qsizetype column_of(std::string_view line, std::size_t byte) {
    qsizetype column = 0;
    for (std::size_t at = 0; at < byte && at < line.size();) {
        const utf8_character character = character_at(line, at);
        at += character.length;
        column += units_of(character.code);
    }
    return column;
}

std::size_t byte_of(std::string_view line, qsizetype column) {
    std::size_t at = 0;
    for (qsizetype counted = 0; at < line.size();) {
        const utf8_character character = character_at(line, at);
        counted += units_of(character.code);
        if (counted > column) {
            break;
        }
        at += character.length;
    }
    return at;
}

} // namespace exe_packer::qt
