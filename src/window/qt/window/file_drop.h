// Files dragged onto the window from a file manager (text/uri-list naming local files). Onto an
// entry field the first file's path becomes the field's whole text, whatever it is; anywhere
// else on the window (labels, buttons, the empty area) it goes to the field the core's rule
// picks, and is refused, with the pointer saying so, when the rule picks none. Text and links
// to other places dragged into a field are left to the field, which inserts them as before.
#pragma once

#include "packaging/window_layout.h"
#include "window/main_window.h"

#include <QObject>
#include <array>
#include <cstddef>
#include <optional>

class QWidget;

namespace exe_packer::qt {

class file_drop final : public QObject {
    Q_OBJECT

public:
    // Watches root and the rows' fields, and lives as long as root, its parent.
    file_drop(QWidget& root, const std::array<path_row_widgets, layout::path_rows.size()>& rows);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    std::optional<std::size_t> row_of(const QObject* target) const;

    std::array<path_row_widgets, layout::path_rows.size()> rows_;
};

} // namespace exe_packer::qt
