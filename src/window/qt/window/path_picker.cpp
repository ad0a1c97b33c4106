#include "window/path_picker.h"

#include "platform/text_conversion.h"
#include "platform/toolkit_translations.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>

namespace exe_packer::qt {

// A name "Icons" with the patterns *.ico and *.png gives "Icons (*.ico *.png)".
QString filter_text(const layout::file_filter& filter) {
    QStringList patterns;
    for (const std::string_view pattern : filter.patterns) {
        patterns.append(from_utf8(pattern));
    }
    return from_utf8(filter.name) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
           QLatin1Char(')');
}

void pick_path(QWidget& root, QLineEdit& path_field, const layout::path_row& row) {
    // Qt's file dialog: its labels and buttons are Qt's texts.
    use_toolkit_translations();
    const QString chosen =
        row.picker == layout::picker_kind::choose_directory
            ? QFileDialog::getExistingDirectory(&root)
            : QFileDialog::getOpenFileName(&root, QString(), QString(), filter_text(*row.filter));
    // A cancelled picker returns nothing, and leaves the field as it was.
    if (!chosen.isEmpty()) {
        path_field.setText(chosen);
    }
}

} // namespace exe_packer::qt
