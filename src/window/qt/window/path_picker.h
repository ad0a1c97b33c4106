// The browse buttons' pickers: the system's standard dialogs, modal over the main window.
#pragma once

#include "packaging/window_layout.h"

#include <QString>

class QLineEdit;
class QWidget;

namespace exe_packer::qt {

// "name (pattern pattern ...)", the form QFileDialog reads one filter in.
QString filter_text(const layout::file_filter& filter);

// Opens the picker of the row; a chosen path replaces the field's whole text, and a cancelled
// picker leaves the field as it was. The picker starts from its own default place, never from
// the field's text.
void pick_path(QWidget& root, QLineEdit& path_field, const layout::path_row& row);

} // namespace exe_packer::qt
