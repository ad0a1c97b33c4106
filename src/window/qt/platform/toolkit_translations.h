// Qt's own texts in the user's language: the standard buttons of the boxes (确定) and the file
// dialogs' labels and buttons, as a Chinese desktop shows them everywhere else.
#pragma once

#include <QTranslator>
#include <memory>

namespace exe_packer::qt {

// Loads and installs Qt's translation (qtbase_<locale>.qm from Qt's translations directory) for
// the system locale. The translation stays installed while the returned translator lives; it is
// null when Qt has none for the locale (C, English), and Qt's texts stay as they are.
// Call it once the application exists, before any window is made.
std::unique_ptr<QTranslator> load_toolkit_translations();

} // namespace exe_packer::qt
