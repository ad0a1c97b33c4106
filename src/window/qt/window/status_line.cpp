#include "window/status_line.h"

#include "packaging/status_fit.h"
#include "packaging/status_text.h"
#include "platform/text_conversion.h"
#include "window/progress_bar.h"

#include <QFontMetrics>
#include <algorithm>

namespace exe_packer::qt {

namespace {

// The bar's width and the gap before it, in widths of the label's digit zero: slim, and short
// enough to leave the row to the text.
constexpr int bar_digits = 8;
constexpr int gap_digits = 1;

} // namespace

status_line::status_line(QWidget* parent, int width)
    : QLabel(parent), preferred_width_(width), bar_(new progress_bar(this)) {
    setObjectName(QStringLiteral("status_line"));
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // As wide as an entry at the window's first size; a wider window widens it with the entries.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // No accessibleName: a label announces a change of its text only while it has none.
    place_bar();
}

status_line::~status_line() = default;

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

void status_line::show_status(std::chrono::seconds elapsed, int step, std::string_view latest) {
    const QFontMetrics metrics = fontMetrics();
    const int digit = metrics.horizontalAdvance(QLatin1Char('0'));
    const int bar_room = bar_->isVisibleTo(this) ? (bar_digits + gap_digits) * digit : 0;
    const int room = std::max(contentsRect().width() - 2 * margin() - bar_room, 0);
    const text_width width = [&metrics](std::string_view text) {
        return metrics.horizontalAdvance(from_utf8(text));
    };
    setText(from_utf8(fitted_status_text(elapsed, step, latest, room, width)));
}

void status_line::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    place_bar();
}

void status_line::place_bar() {
    const QRect inside =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    const int width = std::min(bar_digits * digit, inside.width());
    // Slim: a third of the row's height, at least a few pixels.
    const int height = std::max(inside.height() / 3, 4);
    bar_->setGeometry(inside.right() + 1 - width, inside.center().y() - height / 2, width, height);
}

} // namespace exe_packer::qt
