#include "platform/toolkit_translations.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QObject>
#include <QTranslator>
#include <memory>

namespace exe_packer::qt {

namespace {

constexpr const char* translator_name = "toolkit_translations";

class accessibility_watch final : public QObject, public QAccessible::ActivationObserver {
public:
    explicit accessibility_watch(QObject& parent) : QObject(&parent) {
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive()) {
            use_toolkit_translations();
        }
    }
    ~accessibility_watch() override { QAccessible::removeActivationObserver(this); }
    accessibility_watch(const accessibility_watch&) = delete;
    accessibility_watch& operator=(const accessibility_watch&) = delete;

    void accessibilityActiveChanged(bool active) override {
        if (active) {
            use_toolkit_translations();
        }
    }
};

} // namespace

void use_toolkit_translations() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr ||
        application->findChild<QTranslator*>(QLatin1String(translator_name),
                                             Qt::FindDirectChildrenOnly) != nullptr) {
        return;
    }
    auto translator = std::make_unique<QTranslator>();
    translator->setObjectName(QLatin1String(translator_name));
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator.get());
        // Installing posts a LanguageChange to the open windows, which hand it to their
        // children: delivered later, it would reach the dialog about to be made, whose button
        // box then puts its own texts back over the dialog's (打开 for 打开(&O)). Delivered now,
        // it reaches only what has been made already.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    // The application's child from here on, kept even when there is no translation for the
    // locale: it marks the translation as looked for.
    translator.release()->setParent(application);
}

void translate_when_accessible(QObject& parent) {
    new accessibility_watch(parent);
}

} // namespace exe_packer::qt
