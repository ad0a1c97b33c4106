// A tool's report, read-only, selectable and copyable, that stays quick and small for a report
// of any size and any line lengths. It keeps the report once, as the UTF-8 bytes it was given,
// beside an index of where its shown lines begin (report_lines.h: a line too long to lay out is
// shown in pieces), and lays out only the lines in sight, converting just those when it paints.
// What is selected and copied is the report as written: the pieces of a line join again with
// no line break between them. Its lines are not wrapped; it scrolls both ways.
//
// Positions are byte offsets in the report, always at the start of a character.
#pragma once

#include "boxes/report_lines.h"

#include <QAbstractScrollArea>
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

class QTextLayout;

namespace exe_packer::qt {

class report_view final : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit report_view(QWidget* parent = nullptr);

    // The report, moved in and kept.
    void set_report(std::string report);
    // A report the caller keeps, unchanged, for as long as the view shows it: nothing is copied.
    void show_report(std::string_view report);

    [[nodiscard]] std::string_view report() const { return lines_.text(); }
    // All of it, as characters.
    [[nodiscard]] QString text() const;
    [[nodiscard]] std::size_t line_count() const { return lines_.count(); }
    // Shown line number line, as characters.
    [[nodiscard]] QString line_text(std::size_t line) const;
    // The lines at the top and at the bottom of the view, even if only partly in sight.
    [[nodiscard]] std::size_t first_visible_line() const;
    [[nodiscard]] std::size_t last_visible_line() const;
    // Where, across the view's area, the character at column (in UTF-16 units) of line begins.
    [[nodiscard]] qreal x_of(std::size_t line, qsizetype column) const;

    [[nodiscard]] std::size_t caret() const { return caret_; }
    [[nodiscard]] bool has_selection() const { return anchor_ != caret_; }
    // The bytes selected, exactly as the report has them.
    [[nodiscard]] std::string_view selected_report() const;
    [[nodiscard]] QString selected_text() const;
    void select_all();
    // Puts the caret at the end of the report and scrolls it into sight.
    void move_to_end();

    // The space between the frame and the lines, on each side.
    static constexpr int margin = 4;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void index(std::string_view report);
    int line_height() const;
    int lines_in_page() const;
    void update_scroll_bars();
    void lay_out(QTextLayout& layout, std::size_t line) const;
    // The offset under a point of the view's area.
    std::size_t offset_at(QPoint point) const;
    qreal x_of_offset(std::size_t offset) const;
    void move_caret(std::size_t offset, bool extend);
    void ensure_caret_visible();
    std::size_t step_left(std::size_t offset) const;
    std::size_t step_right(std::size_t offset) const;
    std::size_t line_below(std::size_t offset, std::ptrdiff_t lines) const;
    bool move_by_key(const QKeyEvent& key);
    void copy_selection() const;

    std::string owned_;
    report_lines lines_;
    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    mutable qreal wanted_x_ = -1; // where Up and Down keep the caret; negative: where it is
    int widest_ = 0;              // the widest line measured, in pixels
    bool selecting_ = false;
};

} // namespace exe_packer::qt
