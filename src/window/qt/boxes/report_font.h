// The font of the tool's report in a failure box: the system's fixed-width font, in which a
// caret the tool put under a character stands under it, Chinese included, where a Chinese
// character takes exactly two columns.
#pragma once

#include <QFont>

namespace exe_packer::qt {

// The system's fixed-width font, where its Chinese characters (its own or those it falls back
// to) are two of its columns wide; otherwise, at its size, the first Chinese family whose Latin
// letters take one column and whose Chinese characters take two; failing that, the system's
// fixed-width font as it is.
QFont report_font();

// Whether text set in font lines up in columns: every Latin letter as wide as any other, and a
// Chinese character as wide as two of them.
bool keeps_columns(const QFont& font);

} // namespace exe_packer::qt
