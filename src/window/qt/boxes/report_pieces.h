// A tool's report in a text area that stays quick for lines of any length: a line too long to
// lay out at once is shown in pieces of a line each (display_pieces.h), each piece after the
// first a block marked as the continuation of the one before it, so that what is read back, and
// copied, is the report as written.
#pragma once

#include <QString>
#include <string_view>

class QPlainTextEdit;

namespace exe_packer::qt {

// Shows report in text, in pieces where its lines are long.
void show_in_pieces(QPlainTextEdit& text, QString report);

// The same from UTF-8, converted a part at a time into the text area's own document, so that
// the report is never held in UTF-16 beside it. Its pieces are of longest_display_piece bytes.
void show_in_pieces(QPlainTextEdit& text, std::string_view report);

// The report's text from position start to end of the text area, the pieces of a long line
// joined again and a line feed at each of the report's own line ends.
[[nodiscard]] QString report_text(const QPlainTextEdit& text, int start, int end);

// All of it.
[[nodiscard]] QString report_text(const QPlainTextEdit& text);

} // namespace exe_packer::qt
