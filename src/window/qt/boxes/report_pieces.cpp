#include "boxes/report_pieces.h"

#include "packaging/display_pieces.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <string_view>
#include <vector>

namespace exe_packer::qt {

namespace {

// The user state of a block that goes on the line of the block before it.
constexpr int continued_line = 1;

std::u16string_view view_of(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// report with a line feed before each piece after the first of a long line.
QString cut_at(const QString& report, const std::vector<std::size_t>& cuts) {
    QString shown;
    shown.reserve(report.size() + static_cast<qsizetype>(cuts.size()));
    qsizetype from = 0;
    for (const std::size_t cut : cuts) {
        const auto to = static_cast<qsizetype>(cut);
        shown.append(QStringView(report).sliced(from, to - from));
        shown.append(u'\n');
        from = to;
    }
    shown.append(QStringView(report).sliced(from));
    return shown;
}

} // namespace

void show_in_pieces(QPlainTextEdit& text, QString report) {
    const std::vector<std::size_t> cuts = display_piece_cuts(view_of(report));
    if (cuts.empty()) {
        text.setPlainText(report);
        return;
    }
    {
        // Held once beside the text area's own copy, only while it is made.
        const QString shown = cut_at(report, cuts);
        report = QString();
        text.setPlainText(shown);
    }
    QTextDocument& document = *text.document();
    for (std::size_t piece = 0; piece < cuts.size(); ++piece) {
        // Each earlier cut added a line feed before this one.
        document.findBlock(static_cast<int>(cuts[piece] + piece + 1)).setUserState(continued_line);
    }
}

QString report_text(const QPlainTextEdit& text, int start, int end) {
    QString read;
    read.reserve(end - start);
    for (QTextBlock block = text.document()->findBlock(start);
         block.isValid() && block.position() <= end; block = block.next()) {
        const int position = block.position();
        // The line end before this block is part of what is read unless the block goes on the
        // line before it.
        if (position > start && block.userState() != continued_line) {
            read.append(u'\n');
        }
        const int from = std::max(start, position) - position;
        const int to = std::min(end, position + block.length() - 1) - position;
        if (to > from) {
            read.append(QStringView(block.text()).sliced(from, to - from));
        }
    }
    return read;
}

QString report_text(const QPlainTextEdit& text) {
    return report_text(text, 0, text.document()->characterCount() - 1);
}

} // namespace exe_packer::qt
