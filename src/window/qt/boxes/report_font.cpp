#include "boxes/report_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>

namespace exe_packer::qt {

namespace {

// Advances within this many pixels of each other are the same column.
constexpr double column_tolerance = 0.05;

bool same_width(double first, double second) {
    return std::abs(first - second) < column_tolerance;
}

// family at the fixed font's size, when it is there and keeps columns: at that size, or at the
// nearest even pixel size, at which a glyph half as wide as a Chinese one needs no rounding.
std::optional<QFont> keeping_columns(const QString& family, const QFont& fixed) {
    QFont candidate(family);
    candidate.setPointSizeF(fixed.pointSizeF());
    if (QFontInfo(candidate).family() != family) {
        return std::nullopt;
    }
    if (keeps_columns(candidate)) {
        return candidate;
    }
    const int pixels = QFontInfo(candidate).pixelSize();
    candidate.setPixelSize(pixels % 2 == 0 ? pixels : pixels + 1);
    if (keeps_columns(candidate)) {
        return candidate;
    }
    return std::nullopt;
}

} // namespace

bool keeps_columns(const QFont& font) {
    const QFontMetricsF metrics(font);
    const double column = metrics.horizontalAdvance(QLatin1Char('M'));
    return column > 0 && same_width(metrics.horizontalAdvance(QLatin1Char('i')), column) &&
           same_width(metrics.horizontalAdvance(QStringLiteral("中")), 2 * column) &&
           same_width(metrics.horizontalAdvance(QStringLiteral("，")), 2 * column);
}

namespace {

QFont find_report_font() {
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (keeps_columns(fixed)) {
        return fixed;
    }
    // The fixed font's Latin letters with another font's Chinese, which are rarely two of them
    // wide: a Chinese font whose Latin letters are half its characters keeps the report's columns.
    // The mainland's forms first: a font of Hong Kong's or Taiwan's draws some characters apart.
    QStringList families = QFontDatabase::families(QFontDatabase::SimplifiedChinese);
    std::stable_partition(families.begin(), families.end(), [](const QString& family) {
        return family.endsWith(QLatin1String(" SC")) || family.endsWith(QLatin1String(" CN"));
    });
    for (const QString& family : families) {
        if (const std::optional<QFont> found = keeping_columns(family, fixed)) {
            return *found;
        }
    }
    return fixed;
}

} // namespace

QFont report_font() {
    // Looked for once: trying the fonts one by one is not repeated for every box. Kept as its
    // description, which outlives the application safely, as a QFont would not.
    static const QString found = find_report_font().toString();
    QFont font;
    font.fromString(found);
    return font;
}

} // namespace exe_packer::qt
