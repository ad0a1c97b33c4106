#include "window/status_line.h"

#include "packaging/status_text.h"
#include "platform/text_conversion.h"

#include <QFontMetrics>
#include <algorithm>

namespace exe_packer::qt {

status_line::status_line(QWidget* parent, int width) : QLabel(parent), preferred_width_(width) {
    setObjectName(QStringLiteral("status_line"));
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As wide as an entry at the window's first size; a wider window widens it with the entries.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // No accessibleName: a label announces a change of its text only while it has none.
}

QSize status_line::sizeHint() const {
    // A CJK fallback font can stand taller than the label's own font: measure with both.
    const QRect line =
        fontMetrics().boundingRect(from_utf8(status_text(std::chrono::seconds(0), "Ag")));
    const QMargins margins = contentsMargins();
    return {preferred_width_, std::max(line.height(), fontMetrics().height()) + margins.top() +
                                  margins.bottom() + 2 * margin()};
}

QSize status_line::minimumSizeHint() const {
    return sizeHint();
}

void status_line::show_status(std::chrono::seconds elapsed, std::string_view latest) {
    const QString clock = from_utf8(status_text(elapsed, {}));
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - 2 * margin() - metrics.horizontalAdvance(clock);
    setText(clock + metrics.elidedText(from_utf8(latest), Qt::ElideRight, std::max(room, 0)));
}

} // namespace exe_packer::qt
