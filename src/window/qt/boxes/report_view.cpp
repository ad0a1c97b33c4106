/*
 * Draws the part of a report that is in sight and keeps the scroll bars, caret and selection in
 * step with it. A new report enters through index, which builds the line index, resets caret and
 * anchor and measures the longest line. Painting, hit testing and caret placement lay a line out
 * afresh with lay_out, then convert between bytes, UTF-16 columns and pixels. The vertical bar
 * counts lines, the horizontal one pixels; the latter's range comes from widest_, so
 * update_scroll_bars has to follow a change to it.
 */
#include "boxes/report_view.h"

#include "boxes/report_characters.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace exe_packer::qt {

namespace {

// How much of the report a screen reader is told at once, in characters.
constexpr qsizetype described_characters = 256;

// Wider than any piece of a line can be laid out: lines are not wrapped.
constexpr qreal unwrapped_width = 1e7;

} // namespace

report_view::report_view(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    index({});
}

void report_view::set_report(std::string report) {
    owned_ = std::move(report);
    // lines_ only points into owned_, so owned_ must have its final contents first.
    index(owned_);
}

void report_view::show_report(std::string_view report) {
    owned_ = std::string();
    index(report);
}

void report_view::index(std::string_view report) {
    lines_ = report_lines(report);
    anchor_ = caret_ = 0;
    wanted_x_ = -1;
    // The line of most bytes need not be the widest in pixels, but measuring it avoids laying out
    // the whole report; paintEvent widens the range when it meets a wider line.
    QTextLayout longest;
    lay_out(longest, lines_.longest());
    widest_ = static_cast<int>(std::ceil(longest.lineAt(0).naturalTextWidth()));
    // A UTF-16 unit takes at most three bytes of UTF-8, so 1024 bytes are enough for 256 units,
    // and a character split at the cut falls beyond what left keeps.
    setAccessibleDescription(
        characters_of(
            report.substr(0, std::min<std::size_t>(report.size(), 4 * described_characters)))
            .left(described_characters));
    update_scroll_bars();
    viewport()->update();
}

QString report_view::text() const {
    return QString::fromUtf8(report().data(), static_cast<qsizetype>(report().size()));
}

QString report_view::line_text(std::size_t line) const {
    return characters_of(lines_.line(line));
}

std::string_view report_view::selected_report() const {
    // The caret may stand before the anchor, after selecting backwards, so the two are put in
    // order first.
    const auto [from, to] = std::minmax(anchor_, caret_);
    return report().substr(from, to - from);
}

QString report_view::selected_text() const {
    const std::string_view selected = selected_report();
    return QString::fromUtf8(selected.data(), static_cast<qsizetype>(selected.size()));
}

// Sets both ends directly instead of through move_caret, so the view does not scroll to the end.
void report_view::select_all() {
    anchor_ = 0;
    caret_ = report().size();
    viewport()->update();
}

void report_view::move_to_end() {
    move_caret(report().size(), false);
}

// At least 1, because other methods divide by it.
int report_view::line_height() const {
    return std::max(1, fontMetrics().lineSpacing());
}

// Counts only lines that fit whole between the margins, but at least one, so that paging still
// moves in a tiny view.
int report_view::lines_in_page() const {
    return std::max(1, (viewport()->height() - 2 * margin) / line_height());
}

std::size_t report_view::first_visible_line() const {
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

// Unlike lines_in_page, this includes a line cut off at the bottom: with a height of 100 and lines
// of 20, a page is 4 lines, yet the last in sight is first + 4, the fifth.
std::size_t report_view::last_visible_line() const {
    const auto in_sight =
        static_cast<std::size_t>(std::max(0, viewport()->height() - margin - 1) / line_height());
    return std::min(lines_.count() - 1, first_visible_line() + in_sight);
}

void report_view::update_scroll_bars() {
    const int page = lines_in_page();
    const auto count = static_cast<int>(std::min<std::size_t>(lines_.count(), INT_MAX));
    // The top line can go no further than where the last page is full: 100 lines with a page of 4
    // stop at 96.
    verticalScrollBar()->setRange(0, std::max(0, count - page));
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setSingleStep(1);
    const int width = std::max(1, viewport()->width() - 2 * margin);
    // One more pixel for the caret after the widest line's last character.
    horizontalScrollBar()->setRange(0, std::max(0, widest_ + 1 - width));
    horizontalScrollBar()->setPageStep(width);
    horizontalScrollBar()->setSingleStep(std::max(1, fontMetrics().averageCharWidth()));
}

// Leaves exactly one unwrapped line in layout, which is why callers ask for lineAt(0). The cache
// keeps the shaped text for the measuring or drawing that follows.
void report_view::lay_out(QTextLayout& layout, std::size_t line) const {
    layout.setText(characters_of(lines_.line(line)));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    if (laid.isValid()) {
        laid.setLineWidth(unwrapped_width);
    }
    layout.endLayout();
}

qreal report_view::x_of(std::size_t line, qsizetype column) const {
    QTextLayout layout;
    lay_out(layout, line);
    return layout.lineAt(0).cursorToX(static_cast<int>(column)) + margin -
           horizontalScrollBar()->value();
}

// Measured from the start of the line, without the margin or scrolling that x_of applies, so it
// can be compared with widest_ and the horizontal bar's value.
qreal report_view::x_of_offset(std::size_t offset) const {
    const std::size_t line = lines_.line_of(offset);
    QTextLayout layout;
    lay_out(layout, line);
    return layout.lineAt(0).cursorToX(
        static_cast<int>(column_of(lines_.line(line), offset - lines_.start(line))));
}

std::size_t report_view::offset_at(QPoint point) const {
    // floor rather than integer division, so that a point above the first row gives row -1, not 0,
    // and dragging out of the top reaches the line before. The clamp then holds it within the
    // report.
    const auto row = static_cast<std::ptrdiff_t>(
        std::floor(static_cast<double>(point.y() - margin) / line_height()));
    const auto line = static_cast<std::size_t>(
        std::clamp<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(first_visible_line()) + row, 0,
                                   static_cast<std::ptrdiff_t>(lines_.count() - 1)));
    QTextLayout layout;
    lay_out(layout, line);
    const int column =
        layout.lineAt(0).xToCursor(point.x() - margin + horizontalScrollBar()->value());
    return lines_.start(line) + byte_of(lines_.line(line), column);
}

void report_view::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const int height = line_height();
    const std::size_t first = first_visible_line();
    const auto [from, to] = std::minmax(anchor_, caret_);
    const std::size_t caret_line = lines_.line_of(caret_);
    const qreal left = margin - horizontalScrollBar()->value();
    QTextCharFormat selected;
    selected.setBackground(palette().highlight());
    selected.setForeground(palette().highlightedText());
    int widest = widest_;
    for (std::size_t line = first; line <= last_visible_line(); ++line) {
        QTextLayout layout;
        lay_out(layout, line);
        widest = std::max(widest, static_cast<int>(std::ceil(layout.lineAt(0).naturalTextWidth())));
        const std::size_t start = lines_.start(line);
        const std::size_t end = lines_.end(line);
        const std::string_view bytes = lines_.line(line);
        QList<QTextLayout::FormatRange> selections;
        // The selection is clipped to this line and made relative to its start: for a line at 10
        // to 20 and a selection of 5 to 14, bytes 0 to 4 are highlighted.
        if (from < to && from <= end && to >= start) {
            const qsizetype begin = column_of(bytes, std::max(from, start) - start);
            const qsizetype finish = column_of(bytes, std::min(to, end) - start);
            selections.append(
                {static_cast<int>(begin), static_cast<int>(finish - begin), selected});
        }
        const QPointF at(left, margin + static_cast<qreal>(line - first) * height);
        layout.draw(&painter, at, selections);
        // line_of names a single line, so a caret at a cut between pieces is drawn once, on the
        // later piece.
        if (line == caret_line && hasFocus()) {
            layout.drawCursor(&painter, at, static_cast<int>(column_of(bytes, caret_ - start)));
        }
    }
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = viewport()->rect();
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    // Left until the loop is done, as the loop draws with the scroll position read at the start.
    // widest_ only grows here, so repainting settles.
    if (widest > widest_) {
        // A line wider than the widest measured so far: the bar reaches all of it.
        widest_ = widest;
        update_scroll_bars();
    }
}

void report_view::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    update_scroll_bars();
}

void report_view::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // widest_ is in pixels of the old font, so it is measured anew and may shrink; the page also
    // changes with the line height.
    if (event->type() == QEvent::FontChange) {
        QTextLayout longest;
        lay_out(longest, lines_.longest());
        widest_ = static_cast<int>(std::ceil(longest.lineAt(0).naturalTextWidth()));
        update_scroll_bars();
    }
}

void report_view::ensure_caret_visible() {
    const auto line = static_cast<int>(std::min<std::size_t>(lines_.line_of(caret_), INT_MAX));
    QScrollBar& vertical = *verticalScrollBar();
    if (line < vertical.value()) {
        vertical.setValue(line);
    } else if (line >= vertical.value() + lines_in_page()) {
        vertical.setValue(line - lines_in_page() + 1);
    }
    const auto x = static_cast<int>(std::ceil(x_of_offset(caret_)));
    // The range must grow first, since setValue would otherwise stop at the old maximum.
    if (x > widest_) {
        widest_ = x;
        update_scroll_bars();
    }
    QScrollBar& horizontal = *horizontalScrollBar();
    const int width = std::max(1, viewport()->width() - 2 * margin);
    if (x < horizontal.value()) {
        horizontal.setValue(x);
    } else if (x >= horizontal.value() + width) {
        // The added 1 puts the caret on the last pixel column: x 300 in a width of 292 scrolls to
        // 9, leaving it at 291.
        horizontal.setValue(x - width + 1);
    }
}

} // namespace exe_packer::qt
