#include "boxes/report_pieces.h"

#include "packaging/display_pieces.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string_view>
#include <vector>

namespace exe_packer::qt {

namespace {

// The user state of a block that goes on the line of the block before it.
constexpr int continued_line = 1;

// A report in UTF-8 is converted and put in about this many bytes at a time.
constexpr std::size_t part_size = std::size_t{1} << 20;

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

void show_in_pieces(QPlainTextEdit& text, std::string_view report) {
    auto* document = new QTextDocument(&text);
    document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setUndoRedoEnabled(false);
    QTextCursor end(document);
    std::vector<int> continued; // where the blocks after the cuts begin
    int position = 0;           // characters put in so far
    std::size_t from = 0;       // bytes of report converted so far
    QString part;
    const auto add_up_to = [&](std::size_t to) {
        while (from < to) {
            std::size_t step = std::min(to, from + part_size);
            while (step < to && (static_cast<unsigned char>(report[step]) & 0xC0U) == 0x80U) {
                ++step; // never inside a character
            }
            const QString converted =
                QString::fromUtf8(report.data() + from, static_cast<qsizetype>(step - from));
            part.append(converted);
            position += static_cast<int>(converted.size());
            from = step;
            if (part.size() >= static_cast<qsizetype>(part_size)) {
                end.insertText(part);
                part.clear();
            }
        }
    };
    for_each_display_line_start(report, [&](std::size_t start, bool cut) {
        if (cut) {
            add_up_to(start);
            part.append(u'\n');
            continued.push_back(++position);
        }
    });
    add_up_to(report.size());
    end.insertText(part);
    for (const int start : continued) {
        document->findBlock(start).setUserState(continued_line);
    }
    text.setDocument(document);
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
