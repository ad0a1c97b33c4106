// A shown line of a report, from its UTF-8 bytes to the UTF-16 characters Qt lays out, and the
// positions of one in the other, all by the same reading of the bytes (report_lines.h), so that
// a position in the shown text is always a character of the report.
#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

namespace exe_packer::qt {

[[nodiscard]] QString characters_of(std::string_view bytes);

// How many UTF-16 units the first byte bytes of line are.
[[nodiscard]] qsizetype column_of(std::string_view line, std::size_t byte);

// How many bytes of line the first column UTF-16 units are; a column inside a character goes
// to its start, one past the line to its end.
[[nodiscard]] std::size_t byte_of(std::string_view line, qsizetype column);

} // namespace exe_packer::qt
