/*
 * Finds Qt's catalogue for the system locale, installs it and hands its ownership to the caller.
 */
#include "platform/toolkit_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace exe_packer::qt {

std::unique_ptr<QTranslator> load_toolkit_translations() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    // The application only borrows the translator, whose destructor uninstalls it again.
    if (!QCoreApplication::installTranslator(translator.get())) {
        return nullptr;
    }
    return translator;
}

} // namespace exe_packer::qt
