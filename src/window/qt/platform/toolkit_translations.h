// Qt's own texts in the user's language: the standard buttons of the boxes (确定), the file
// dialogs' labels and buttons, the fields' context menus and what a screen reader reads out for
// the buttons' actions (触发操作), as a Chinese desktop shows them everywhere else. Nothing the
// window shows at rest is Qt's text, so the translation is loaded where the first of these is
// made, not before the window maps.
#pragma once

class QObject;

namespace exe_packer::qt {

// Loads and installs Qt's translation (qtbase_<locale>.qm from Qt's translations directory) for
// the system locale, the first time it is called within the application; it stays installed
// while the application lives, and later calls do nothing. Where Qt has no translation for the
// locale (C, English), Qt's texts stay as they are. Call it once the application exists, before
// a widget that shows Qt's texts is made.
void use_toolkit_translations();

// A screen reader can ask for the buttons' actions at any time: while parent lives, the
// translation is loaded as soon as accessibility is on (at once, when it already is). The
// watch is parent's child.
void translate_when_accessible(QObject& parent);

} // namespace exe_packer::qt
