#include "window/file_drop.h"

#include "packaging/drop_routing.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <string>
#include <vector>

namespace exe_packer::qt {

namespace {

bool is_drag_event(QEvent::Type type) {
    return type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop;
}

// The file is only named, never moved: a source that offers neither copy nor link (a move
// alone would have a file manager delete the file afterwards) is refused.
std::optional<Qt::DropAction> action_for(const QDropEvent& drop) {
    if (drop.possibleActions() & Qt::CopyAction) {
        return Qt::CopyAction;
    }
    if (drop.possibleActions() & Qt::LinkAction) {
        return Qt::LinkAction;
    }
    return std::nullopt;
}

} // namespace

file_drop::file_drop(QWidget& root,
                     const std::array<path_row_widgets, layout::path_rows.size()>& rows)
    : QObject(&root), rows_(rows) {
    // Labels and buttons take no drops; Qt hands a drop onto them to root.
    root.setAcceptDrops(true);
    root.installEventFilter(this);
    for (const path_row_widgets& row : rows_) {
        row.field->installEventFilter(this);
    }
}

std::optional<std::size_t> file_drop::row_of(const QObject* target) const {
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].field == target) {
            return row;
        }
    }
    return std::nullopt;
}

bool file_drop::eventFilter(QObject* target, QEvent* event) {
    if (!is_drag_event(event->type())) {
        return false;
    }
    auto& drop = static_cast<QDropEvent&>(*event);
    const QMimeData* offered = drop.mimeData();
    const QList<QUrl> urls = offered != nullptr ? offered->urls() : QList<QUrl>();
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        return false;
    }

    // An item that is no local file (a web link after a file) has no path, and takes no field.
    QStringList local_paths;
    for (const QUrl& url : urls) {
        local_paths.append(url.isLocalFile() ? url.toLocalFile() : QString());
    }
    std::vector<std::string> utf8_paths;
    utf8_paths.reserve(static_cast<std::size_t>(local_paths.size()));
    for (const QString& path : local_paths) {
        utf8_paths.push_back(path.toStdString());
    }
    std::vector<dropped_item> items;
    for (qsizetype index = 0; index < local_paths.size(); ++index) {
        const QString& path = local_paths[index];
        items.push_back({utf8_paths[static_cast<std::size_t>(index)],
                         !path.isEmpty() && QFileInfo(path).isDir()});
    }

    const std::optional<std::size_t> row = route_drop(items, row_of(target));
    const std::optional<Qt::DropAction> action = action_for(drop);
    if (!row || !action) {
        drop.ignore();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        rows_[*row].field->setText(local_paths.front());
    }
    drop.setDropAction(*action);
    drop.accept();
    return true;
}

} // namespace exe_packer::qt
