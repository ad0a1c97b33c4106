// How the report view answers the keys and the mouse: the caret moves over the report's
// characters and the shown lines, Shift extends the selection, Ctrl+A and Ctrl+C select and copy
// it. Keys it has no use for go on to the box (Enter and Esc close it).
#include "boxes/report_characters.h"
#include "boxes/report_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>

namespace exe_packer::qt {

bool report_view::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // Its own keys reach it as key presses, never as some shortcut of the window.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void report_view::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        select_all();
    } else if (event->matches(QKeySequence::Copy)) {
        copy_selection();
    } else if (!move_by_key(*event)) {
        event->ignore();
        return;
    }
    event->accept();
}

bool report_view::move_by_key(const QKeyEvent& key) {
    const bool extend = key.modifiers().testFlag(Qt::ShiftModifier);
    const bool whole = key.modifiers().testFlag(Qt::ControlModifier);
    const std::size_t line = lines_.line_of(caret_);
    const int page = lines_in_page();
    std::size_t to = caret_;
    switch (key.key()) {
    case Qt::Key_Left:
        to = step_left(caret_);
        break;
    case Qt::Key_Right:
        to = step_right(caret_);
        break;
    case Qt::Key_Up:
        move_caret(line_below(caret_, -1), extend);
        return true;
    case Qt::Key_Down:
        move_caret(line_below(caret_, 1), extend);
        return true;
    case Qt::Key_PageUp:
        verticalScrollBar()->setValue(verticalScrollBar()->value() - page);
        move_caret(line_below(caret_, -page), extend);
        return true;
    case Qt::Key_PageDown:
        verticalScrollBar()->setValue(verticalScrollBar()->value() + page);
        move_caret(line_below(caret_, page), extend);
        return true;
    case Qt::Key_Home:
        to = whole ? 0 : lines_.start(line);
        break;
    case Qt::Key_End:
        to = whole ? report().size() : lines_.end(line);
        break;
    default:
        return false;
    }
    wanted_x_ = -1;
    move_caret(to, extend);
    return true;
}

std::size_t report_view::step_left(std::size_t offset) const {
    const std::size_t line = lines_.line_of(offset);
    if (offset == 0) {
        return 0;
    }
    if (offset == lines_.start(line) && !lines_.continues(line)) {
        return lines_.end(line - 1); // over the line break
    }
    std::size_t to = offset - 1;
    while (to > 0 && inside_character(report(), to)) {
        --to;
    }
    return to;
}

std::size_t report_view::step_right(std::size_t offset) const {
    const std::size_t line = lines_.line_of(offset);
    if (offset == lines_.end(line)) {
        return line + 1 < lines_.count() ? lines_.start(line + 1) : offset;
    }
    return offset + character_at(report(), offset).length;
}

// The offset lines below (above, if negative) offset's, as near as it can be to where the caret
// stood; past the first or last line, the start or end of the report.
std::size_t report_view::line_below(std::size_t offset, std::ptrdiff_t lines) const {
    if (wanted_x_ < 0) {
        wanted_x_ = x_of_offset(offset);
    }
    const auto line = static_cast<std::ptrdiff_t>(lines_.line_of(offset)) + lines;
    if (line < 0) {
        return 0;
    }
    if (line >= static_cast<std::ptrdiff_t>(lines_.count())) {
        return report().size();
    }
    const auto target = static_cast<std::size_t>(line);
    QTextLayout layout;
    lay_out(layout, target);
    const int column = layout.lineAt(0).xToCursor(wanted_x_);
    return lines_.start(target) + byte_of(lines_.line(target), column);
}

void report_view::move_caret(std::size_t offset, bool extend) {
    caret_ = std::min(offset, report().size());
    if (!extend) {
        anchor_ = caret_;
    }
    ensure_caret_visible();
    viewport()->update();
}

void report_view::copy_selection() const {
    if (has_selection()) {
        QGuiApplication::clipboard()->setText(selected_text());
    }
}

void report_view::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    wanted_x_ = -1;
    selecting_ = true;
    move_caret(offset_at(event->position().toPoint()),
               event->modifiers().testFlag(Qt::ShiftModifier));
}

void report_view::mouseMoveEvent(QMouseEvent* event) {
    if (selecting_ && event->buttons().testFlag(Qt::LeftButton)) {
        wanted_x_ = -1;
        move_caret(offset_at(event->position().toPoint()), true);
    }
}

void report_view::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
    }
}

void report_view::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void report_view::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace exe_packer::qt
