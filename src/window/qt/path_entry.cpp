#include "path_entry.h"

#include "packaging/window_layout.h"

namespace exe_packer::qt {

namespace {

// QLineEdit sizes its hint for this many 'x' characters plus its frame and margins.
constexpr int line_edit_hint_characters = 17;

} // namespace

path_entry::path_entry(QWidget* parent) : QLineEdit(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize path_entry::sizeHint() const {
    // Keep the style's frame and margins, replace the text area by the wanted character count.
    QSize hint = QLineEdit::sizeHint();
    const QFontMetrics metrics = fontMetrics();
    hint.rwidth() += metrics.averageCharWidth() * layout::entry_width_in_characters -
                     metrics.horizontalAdvance(QLatin1Char('x')) * line_edit_hint_characters;
    return hint;
}

} // namespace exe_packer::qt
