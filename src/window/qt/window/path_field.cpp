#include "window/path_field.h"

#include "packaging/window_layout.h"
#include "platform/text_conversion.h"
#include "platform/toolkit_translations.h"

namespace exe_packer::qt {

namespace {

// QLineEdit sizes its hint for this many 'x' characters plus its frame and margins.
constexpr int line_edit_hint_characters = 17;

} // namespace

path_field::path_field(QWidget* parent) : QLineEdit(parent) {
    // Preferred: the grid may make it wider than its hint when the window is widened.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int path_field::average_character_width() const {
    return layout::average_character_width(
        fontMetrics().horizontalAdvance(from_utf8(layout::average_width_sample)));
}

QSize path_field::sizeHint() const {
    // Keep the style's frame and margins, replace the text area by the wanted character count.
    // The average is that of the Latin letters: QFontMetrics::averageCharWidth() of a CJK font
    // is about twice as wide, and 50 of those would not fit the window.
    QSize hint = QLineEdit::sizeHint();
    hint.rwidth() += average_character_width() * layout::entry_width_in_characters -
                     fontMetrics().horizontalAdvance(QLatin1Char('x')) * line_edit_hint_characters;
    return hint;
}

void path_field::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is made for each opening, from Qt's texts.
    use_toolkit_translations();
    QLineEdit::contextMenuEvent(event);
}

} // namespace exe_packer::qt
